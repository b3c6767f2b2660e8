// Every way of changing a control reaches the program: the window's table of ways
// (tests/cases/window.tsv, its way rows, as the other window suites read them) run on the real
// page in headless Chromium, and after each row what the control shows and what Calculate then
// shows read back from the browser's inputs. Run on a private session bus (tests/x11/a11y.py),
// where the page's accessibility tree is on AT-SPI.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { rows } from './cases.mjs';
import { asTextarea, desktop, kinds, shown, startSession, user } from './harness.mjs';
import { pageWindow, screenReader, settle } from './ways.mjs';

let session;
before(async () => {
    session = await startSession({ accessible: true, backForward: true });
});
after(async () => { await session?.close(); });

// The way rows by walk, in the table's order.
const walks = new Map();
for (const row of rows('way'))
    walks.set(row.fields[0], [...(walks.get(row.fields[0]) ?? []), row]);

const title = rows('form')[0].fields[0];
const throughAccessibility = (row) => row.fields[1].startsWith('at-');

for (const [walk, walkRows] of walks) {
    const mine = walkRows.filter((row) => row.web);
    const skip = !mine.length && 'no row of it is for the page';
    test(`the ${walk} walk`, { skip }, async (t) => {
        const { page, context } = await session.open({ permissions: ['clipboard-read',
                                                                      'clipboard-write'] });
        const reader = mine.some(throughAccessibility) ? await screenReader(title) : null;
        t.after(async () => {
            reader?.close();
            await context.close();
        });
        const window = pageWindow(page, reader);
        for (const row of walkRows) {
            const [, way, control, value, shows, price = '', description = ''] = row.fields;
            await t.test(`${row.where}: ${way} on ${control}${value ? ` (${value})` : ''}`,
                         { skip: !row.web && `${row.where} is not for the page` }, async () => {
                const expected = [price, description];
                if (price)
                    assert.notDeepEqual(await window.result(), expected,
                                        'the page shows it already: the row cannot tell ' +
                                        'whether Calculate ran');
                await window.change(way, control, value);
                // The accessibility layer acts on its own time: its change is awaited.
                const got = await settle(() => window.shows(control), shows,
                                         throughAccessibility(row));
                assert.equal(got, shows, 'what the control shows');
                if (!price)
                    return;
                if (control !== 'ButtonOK')
                    await window.calculate();
                assert.deepEqual(await settle(() => window.result(), expected, false), expected,
                                 `Calculate, for the controls showing ` +
                                 JSON.stringify(await window.state()));
            });
        }
    });
}

// Without the back-forward cache the browser makes the page afresh on Back; its inputs are written
// with autocomplete="off", so the browser's own form restore puts nothing of the visit before into
// them, and Calculate prices what the controls show.
test('after Back to a page made afresh, Calculate prices what its controls show', async (t) => {
    const fresh = await startSession();
    t.after(() => fresh.close());
    const { page } = await fresh.open();
    const act = user(page);
    await act.retype('#EditWidth', '50');
    await act.retype('#EditHeight', '50');
    await act.chooseMaterial(2);
    await act.setReflective(true);
    await act.chooseKind(2);
    await page.goto(fresh.url + '?away');
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    await page.goBack();
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    const order = await page.evaluate((names) => ({
        width: document.getElementById('EditWidth').value,
        height: document.getElementById('EditHeight').value,
        material: Number(document.querySelector('#RGMaterial input:checked').value),
        reflective: document.querySelector('#CBCO input').checked,
        kind: names.findIndex((n) => document.getElementById(n).checked),
    }), kinds);
    await act.click('#ButtonOK');
    const [expected] = desktop([{ ...order, separator: ',' }]);
    assert.equal(expected.complaints, '');
    assert.deepEqual(await shown(page), { price: expected.price,
                                          description: asTextarea(expected.description) });
});

// Every way of changing a control reaches the program: the window's way rows (one walk a fresh
// page), each change made with real mouse and keys in Chromium, what the control then shows and
// what Calculate, pressed with the mouse, then shows. And the page left and come back to with the
// browser's Back: what the controls show then is what Calculate prices.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { applies, rows } from './cases.mjs';
import { asTextarea, desktop, kinds, shown, startSession, until, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

const item = (i) => `#RGMaterial input[value="${i}"]`;
// A row's control as the page's element that takes the change.
const selector = (control, value) =>
    control === 'RGMaterial' ? item(value) : control === 'CBCO' ? '#CBCO input' : `#${control}`;
// The keys of a row, as playwright names them: "{Home}{Shift+End}50" → Home, Shift+End, 5, 0.
const KEYS = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
               Ctrl: 'Control' };
const keys = (text) => text.split(/(\{[\w+]+\})/).filter(Boolean).flatMap((part) =>
    part.startsWith('{')
        ? [part.slice(1, -1).split('+').map((k) => KEYS[k] ?? k).join('+')]
        : [...part]);

// What a row's control shows, as the table writes it.
async function shows(page, control) {
    if (control === 'RGMaterial')
        return page.evaluate(() => Array.from(document.querySelectorAll('#RGMaterial input'))
            .filter((r) => r.checked).map((r) => r.value).join(' '));
    if (kinds.includes(control))
        return page.evaluate((names) => names.filter((n) => document.getElementById(n).checked)
            .join(' '), kinds);
    if (control === 'CBCO')
        return (await page.locator('#CBCO input').isChecked()) ? 'yes' : 'no';
    if (control === 'ButtonOK')
        return '';
    return page.locator(`#${control}`).inputValue();
}

const result = async (page) => {
    const { price, description } = await shown(page);
    return { price, description: description.split('\n')[0] };
};

for (const walk of new Set(rows('way').filter((r) => r.web).map((row) => row.fields[0]))) {
    test(`every way of changing a control reaches Calculate: the ${walk} walk`, async (t) => {
        const { page, context } = await session.open();
        const act = user(page);
        for (const row of rows('way').filter((r) => r.fields[0] === walk)) {
            const [, way, control, value, expected, price, description] = row.fields;
            await t.test(`${row.where}: ${way} on ${control} ${value ?? ''}`, applies(row), async () => {
                const want = { price: price ?? '', description: description ?? '' };
                if (price)
                    assert.notDeepEqual(await result(page), want,
                                        'the window already shows what the row expects');
                if (way === 'mouse') {
                    await act.click(selector(control, value));
                } else if (way === 'keys') {
                    const at = control === 'RGMaterial'
                        ? item(await shows(page, 'RGMaterial')) : selector(control);
                    await page.focus(at); // as a screen reader moves the focus
                    for (const key of keys(value ?? ''))
                        await page.keyboard.press(key);
                } else {
                    assert.fail(`no way ${way} on the page`);
                }
                await until(async () => (await shows(page, control)) === (expected ?? ''),
                            `${control} to show ${expected}`)
                    .catch(async () => assert.equal(await shows(page, control), expected ?? ''));
                if (!price)
                    return;
                if (control !== 'ButtonOK')
                    await act.click('#ButtonOK');
                await until(async () => (await result(page)).price === want.price,
                            `the price ${want.price}`)
                    .catch(() => {});
                assert.deepEqual(await result(page), want);
            });
        }
        await context.close();
    });
}

test('after Back to the page, Calculate prices what its controls show', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.retype('#EditWidth', '50');
    await act.retype('#EditHeight', '50');
    await act.chooseMaterial(2);
    await act.setReflective(true);
    await act.chooseKind(2);
    await page.goto(session.url + '?away');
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
    await context.close();
});

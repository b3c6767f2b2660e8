// Sizes out of range are reported in the modal message box: its title, its one button, its text
// line by line; the old result stays while it is open, and both fields are emptied once it is
// closed, with Enter and with Esc.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { applies, rows } from './cases.mjs';
import { desktop, shown, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => {
    await complaining?.context.close();
    await session?.close();
});

// What the open box shows: the page keeps running while it waits for the user.
async function openBox(page) {
    await page.waitForSelector('#MessageBox[open]');
    return page.evaluate(() => {
        const box = document.getElementById('MessageBox');
        return {
            modal: box.matches(':modal'),
            role: box.getAttribute('role'),
            title: document.getElementById('MessageBoxTitle').textContent,
            text: document.getElementById('MessageBoxText').innerText.replace(/\n+$/, ''),
            buttons: [...box.querySelectorAll('button, input[type=button], input[type=submit]')]
                .map((b) => b.textContent.trim() || b.value),
            focused: box.contains(document.activeElement),
            width: box.getBoundingClientRect().width,
        };
    });
}

// Closes the box with `key` and waits until the page has heard it close (the dialog's close
// event, which comes a moment after the box is gone: the page then gives the focus back and lets
// the program go on) and the result is emptied. Where the result was empty already, the box being
// gone is not enough: a click of the next step could come before that event, which would take the
// focus back from where the click put it.
async function close(page, key) {
    await page.evaluate(() => {
        window.boxClosed = new Promise((resolve) => document.getElementById('MessageBox')
            .addEventListener('close', () => resolve(), { once: true }));
    });
    await page.keyboard.press(key);
    await page.evaluate(() => window.boxClosed);
    await page.waitForFunction(() => !document.querySelector('dialog[open]') &&
        document.getElementById('EditPrice').value === '' &&
        document.getElementById('Memo').value === '', null, { timeout: 5000 });
}

for (const key of ['Enter', 'Escape']) {
    test(`a too narrow board is reported, and ${key} closes the box and empties the result`,
         async () => {
        const { page, context } = await session.open();
        const act = user(page);
        await act.click('#ButtonOK');
        const before = await shown(page);
        assert.equal(before.price, '8800');
        const { fields: [width, height, ...lines] } = rows('complaint')[0];
        await act.typeKeys('#EditWidth', width);
        await act.typeKeys('#EditHeight', height);
        await act.click('#ButtonOK');

        const box = await openBox(page);
        const [expected] = desktop([{ width: await page.locator('#EditWidth').inputValue(),
                                      height: await page.locator('#EditHeight').inputValue() }]);
        assert.equal(expected.complaints, lines.map((l) => `${l}\r`).join(''));
        assert.deepEqual(box, {
            modal: true, role: 'alertdialog', title: 'signcalc', text: lines.join('\n'),
            buttons: ['OK'], focused: true, width: box.width,
        });
        assert.ok(box.width <= 400, `the box is ${box.width} wide, more than half the page`);
        // The old result stays on screen while the box is open, and the window takes no input.
        assert.deepEqual(await shown(page), before);
        await page.mouse.click(20, 20);
        await page.keyboard.type('7');
        assert.equal(await page.locator('#EditWidth').inputValue(), '');
        assert.equal(await page.locator('#MessageBox[open]').count(), 1);

        await close(page, key);
        assert.deepEqual(await shown(page), { price: '', description: '' });
        // The window works on afterwards.
        await act.retype('#EditWidth', '300');
        await act.retype('#EditHeight', '200');
        await act.click('#ButtonOK');
        assert.deepEqual(await shown(page), before);
        await context.close();
    });
}

// Each complaint case of the window's cases, on one page: the keys typed into each field, and the
// lines the box shows, one line of the box each, in the desktop's order.
let complaining;
for (const row of rows('complaint')) {
    const [width, height, ...lines] = row.fields;
    test(`${row.where}: ${JSON.stringify(width)} × ${JSON.stringify(height)} is reported line by line`,
         applies(row), async (t) => {
        complaining ??= await session.open();
        const { page } = complaining;
        const act = user(page);
        await act.typeKeys('#EditWidth', width);
        await act.typeKeys('#EditHeight', height);
        await act.click('#ButtonOK');
        const box = await openBox(page);
        // The box is closed whatever is found, so that the next case starts on the window.
        t.after(async () => {
            await close(page, 'Escape');
        });
        const [expected] = desktop([{ width: await page.locator('#EditWidth').inputValue(),
                                      height: await page.locator('#EditHeight').inputValue() }]);
        assert.equal(box.text, lines.join('\n'));
        assert.equal(expected.complaints, lines.map((l) => `${l}\r`).join(''),
                     'the desktop complains otherwise');
        // One line of the box per complaint.
        const heights = await page.locator('#MessageBoxText').evaluate((t) => ({
            height: t.getBoundingClientRect().height,
            line: parseFloat(getComputedStyle(t).lineHeight) || 13,
        }));
        assert.ok(heights.height >= lines.length * heights.line - 1 &&
                  heights.height < (lines.length + 1.5) * heights.line,
                  `${lines.length} lines in ${heights.height} pixels`);
    });
}

// The text wraps at half the page's width: on a wide page each complaint is one line; on a phone
// the lines break, and the whole box stays on the screen.
test('the box\'s text wraps at half the page\'s width', async () => {
    for (const [width, wrapped] of [[800, false], [320, true], [240, true]]) {
        const { page, context } = await session.open({ viewport: { width, height: 600 } });
        const act = user(page);
        await act.retype('#EditWidth', '');
        await act.retype('#EditHeight', '');
        await act.click('#ButtonOK');
        const box = await openBox(page);
        assert.equal(box.text, 'Ширина щита менее 50 см\nВысота щита менее 50 см');
        const drawn = await page.evaluate(() => {
            const text = document.getElementById('MessageBoxText');
            const range = document.createRange();
            range.selectNodeContents(text);
            const rects = [...range.getClientRects()];
            const dialog = document.getElementById('MessageBox').getBoundingClientRect();
            return { lines: new Set(rects.map((r) => Math.round(r.top))).size,
                     right: Math.max(...rects.map((r) => r.right)),
                     left: Math.min(...rects.map((r) => r.left)),
                     dialog: { left: dialog.left, right: dialog.right } };
        });
        const what = `a page ${width} wide`;
        assert.ok(drawn.right - drawn.left <= width / 2 + 0.5,
                  `${what}: the text is ${drawn.right - drawn.left} wide`);
        assert.equal(drawn.lines > 2, wrapped, `${what}: ${drawn.lines} lines`);
        assert.ok(drawn.dialog.left >= 0 && drawn.dialog.right <= width,
                  `${what}: the box runs off the screen`);
        await close(page, 'Enter');
        await context.close();
    }
});

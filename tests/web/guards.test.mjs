// The size fields keep only what reads as a non-zero number: real keystrokes and real pastes
// through the browser's clipboard, judged on the whole text at once.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// The field's text before (typed from empty, so it must survive its own typing), where the
// keys go (-1: the end), the keys ('\b' Backspace, '\x7f' Delete), and the text after. A fifth
// character is refused wherever it goes, so it never reaches the guard.
const typing = [
    ['', 0, '0', ''], ['', 0, '-', ''], ['', 0, ' ', ''], ['', 0, '$', ''], ['', 0, 'a', ''],
    ['', 0, 'x', ''], ['', 0, '+', ''], ['', 0, '7', '7'], ['', 0, '1234', '1234'],
    ['', 0, '12345', '1234'], ['300', -1, 'a', ''], ['300', -1, ' ', ''], ['300', -1, 'ж', ''],
    ['300', -1, '5', '3005'], ['3', -1, '\b', ''], ['100', 0, '\x7f', ''],
    ['300', -1, '\b', '30'], ['300', 0, '0', '0300'], ['300', 0, '-', '-300'],
    ['12', 0, '$', '$12'], ['300', 0, ' ', ' 300'], ['12', 0, 'x', 'x12'],
    ['300', 0, '+', '+300'], ['', 0, '9\b', ''], ['', 0, '10\b', '1'], ['60', 1, '0', '600'],
    ['30', 0, '--', ''], ['12', 0, '$$', ''], ['300', 0, '--', '-300'], ['1234', -1, '5', '1234'],
];

async function typeCase(page, selector, [start, cursor, keys]) {
    await user(page).retype(selector, start);
    await page.keyboard.press(cursor < 0 ? 'End' : 'Home');
    for (let i = 0; i < cursor; ++i)
        await page.keyboard.press('ArrowRight');
    for (const key of keys) {
        if (key === '\b')
            await page.keyboard.press('Backspace');
        else if (key === '\x7f')
            await page.keyboard.press('Delete');
        else
            await page.keyboard.type(key);
    }
}

for (const [field, other] of [['EditWidth', 'EditHeight'], ['EditHeight', 'EditWidth']]) {
    test(`${field} keeps only texts that read as a non-zero number`, async () => {
        const { page, context } = await session.open();
        const otherText = await page.locator(`#${other}`).inputValue();
        for (const c of typing) {
            await typeCase(page, `#${field}`, c);
            assert.equal(await page.locator(`#${field}`).inputValue(), c[3],
                         `"${c[0]}" + ${JSON.stringify(c[2])} at ${c[1]}`);
        }
        assert.equal(await page.locator(`#${other}`).inputValue(), otherText,
                     'each guard looks only at its own field');
        await context.close();
    });
}

test('a paste is judged as a whole', async () => {
    const { page, context } = await session.open({ permissions: ['clipboard-read',
                                                                  'clipboard-write'] });
    const pastes = [
        ['', '1x', ''], ['', ' 300', ' 300'], ['', '60см', ''], ['', '$3C', '$3C'],
        ['', '123456', '1234'], ['', '-0', ''], ['', '0x1F', '0x1F'], ['', '0', ''],
        ['', '-75', '-75'], ['12', '3', '123'], ['12', 'a', ''], ['300', '0', '3000'],
    ];
    const act = user(page);
    for (const [start, text, after] of pastes) {
        await act.retype('#EditWidth', start);
        await page.keyboard.press('End');
        await page.evaluate((t) => navigator.clipboard.writeText(t), text);
        await page.keyboard.press('Control+V');
        assert.equal(await page.locator('#EditWidth').inputValue(), after,
                     `"${start}" + pasted "${text}"`);
    }
    // Pasting over a selection replaces it: the whole new text is judged.
    await act.retype('#EditWidth', '300');
    await page.keyboard.press('Control+A');
    await page.evaluate(() => navigator.clipboard.writeText('$12C'));
    await page.keyboard.press('Control+V');
    assert.equal(await page.locator('#EditWidth').inputValue(), '$12C');
    // Cutting the whole text is a change too, and leaves the field empty.
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Control+X');
    assert.equal(await page.locator('#EditWidth').inputValue(), '');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '$12C');
    await context.close();
});

test('text entered without key presses, as an input method does, is judged the same way', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    for (const [text, after] of [['45', '45'], ['4a', ''], ['$FF', '$FF'], ['0', '']]) {
        await act.retype('#EditHeight', '');
        await page.keyboard.insertText(text);
        assert.equal(await page.locator('#EditHeight').inputValue(), after, text);
    }
    await context.close();
});

// The size fields keep only what reads as a non-zero number: real keystrokes and real pastes
// through the browser's clipboard, judged on the whole text at once.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { applies, rows } from './cases.mjs';
import { startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => {
    await guarded?.context.close();
    await session?.close();
});

// Each guard case of the window's cases, on each size field of one page: the text before (typed
// from empty, so it must survive its own typing), the caret put where the case says, then the
// keys typed, the clipboard pasted, or the whole text replaced at once, as an input method does.
async function enter(page, selector, { fields: [how, start, place, text] }) {
    await user(page).retype(selector, start);
    await page.keyboard.press(place === 'end' ? 'End' : 'Home');
    for (let i = 0; place !== 'end' && i < Number(place); ++i)
        await page.keyboard.press('ArrowRight');
    if (how === 'typed') {
        for (const part of text.split(/(\{\w+\})/).filter(Boolean)) {
            if (part.startsWith('{'))
                await page.keyboard.press(part.slice(1, -1));
            else
                for (const key of part)
                    await page.keyboard.type(key);
        }
    } else if (how === 'pasted') {
        await page.evaluate((t) => navigator.clipboard.writeText(t), text);
        await page.keyboard.press('Control+V');
    } else if (how === 'set') {
        await page.keyboard.press('Control+A');
        await page.keyboard.insertText(text);
    } else {
        throw new Error(`no way ${how}`);
    }
}

let guarded;
for (const [field, other] of [['EditWidth', 'EditHeight'], ['EditHeight', 'EditWidth']]) {
    for (const row of rows('guard')) {
        const [how, start, place, text, after] = row.fields;
        test(`${field}, ${row.where}: "${start}", ${how} ${JSON.stringify(text)} at ${place}` +
             ` keeps "${after}"`, applies(row), async () => {
            guarded ??= await session.open({ permissions: ['clipboard-read', 'clipboard-write'] });
            const { page } = guarded;
            const otherText = await page.locator(`#${other}`).inputValue();
            await enter(page, `#${field}`, row);
            assert.equal(await page.locator(`#${field}`).inputValue(), after);
            assert.equal(await page.locator(`#${other}`).inputValue(), otherText,
                         'each guard looks only at its own field');
        });
    }
}

test('a paste over a selection is judged as a whole, and a cut is a change', async () => {
    const { page, context } = await session.open({ permissions: ['clipboard-read',
                                                                  'clipboard-write'] });
    const act = user(page);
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


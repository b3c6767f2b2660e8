// The keyboard alone: Tab and Shift+Tab visit the controls in their tab order, entering each
// radio group on its checked button, then the links; the arrows move the choice within a group;
// Space presses Calculate.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { forThePage } from './cases.mjs';
import { asTextarea, desktop, focusedControl, kinds, shown, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

const focused = (page) => page.evaluate(focusedControl);

async function walk(page, key, count) {
    const reached = [await focused(page)];
    for (let i = 0; i < count; ++i) {
        await page.keyboard.press(key);
        reached.push(await focused(page));
    }
    return reached;
}

test('Tab and Shift+Tab follow the tab order and enter each group on its checked button',
     async () => {
    const { page, context } = await session.open();
    const act = user(page);
    // Neither group's first or last button is checked, so a stop on the wrong one shows.
    await act.chooseMaterial(2);
    await act.chooseKind(1);
    const tab = forThePage('tab');
    await act.click(`#${tab[0].fields[1]}`);
    const stops = tab.filter((row) => row.fields[0] === 'Form1').map(({ fields: [, stop] }) =>
        stop === 'RGMaterial' ? 'material 2' : stop === 'GroupBox1' ? kinds[1] : stop);
    assert.deepEqual(await walk(page, 'Tab', stops.length - 1), stops);
    assert.deepEqual(await walk(page, 'Shift+Tab', stops.length - 1), [...stops].reverse());
    await context.close();
});

test('the arrows move the kind round its buttons in their tab order', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.click('#Memo');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'RadioButton1');
    // Down and Right go to the next button in the tab order, Up and Left to the one before, round
    // at either end.
    const order = forThePage('tab').filter((row) => row.fields[0] === 'GroupBox1')
        .map((r) => r.fields[1]);
    let at = order.indexOf('RadioButton1');
    const steps = [['ArrowDown', 1], ['ArrowDown', 1], ['ArrowDown', 1], ['ArrowUp', -1],
                   ['ArrowRight', 1], ['ArrowLeft', -1]].map(([key, step]) => {
        at = (at + step + order.length) % order.length;
        return [key, order[at]];
    });
    for (const [key, kind] of steps) {
        await page.keyboard.press(key);
        assert.equal(await focused(page), kind, key);
        assert.equal(await page.locator(`#${kind}`).isChecked(), true, `${key} → ${kind}`);
        assert.equal(await page.locator('#GroupBox1 input:checked').count(), 1);
    }
    // Space presses Calculate, which prices the kind the keys chose.
    for (const key of ['Shift+Tab', 'Shift+Tab'])
        await page.keyboard.press(key);
    assert.equal(await focused(page), 'ButtonOK');
    await page.keyboard.press('Space');
    const [expected] = desktop([{ width: '300', height: '200', kind: 1 }]);
    assert.deepEqual(await shown(page), { price: expected.price,
                                          description: asTextarea(expected.description) });
    assert.match((await shown(page)).description, /^Паспорт стройки \(/);
    // Space on the reflective box checks it, and Enter on Calculate prices the order with it.
    for (const key of ['Shift+Tab', 'Shift+Tab'])
        await page.keyboard.press(key);
    assert.equal(await focused(page), 'CBCO');
    await page.keyboard.press('Space');
    assert.equal(await page.locator('#CBCO input').isChecked(), true);
    for (const key of ['Tab', 'Tab'])
        await page.keyboard.press(key);
    await page.keyboard.press('Enter');
    const [reflective] = desktop([{ width: '300', height: '200', kind: 1, reflective: true }]);
    assert.equal((await shown(page)).price, reflective.price);
    await context.close();
});

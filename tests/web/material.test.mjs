// The reflective box follows the material: unchecked and disabled for banners, by mouse and by
// the arrow keys; and a banner order is priced without it, as on the desktop.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { asTextarea, desktop, shown, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

const state = async (page) => ({
    checked: await page.locator('#CBCO input').isChecked(),
    enabled: await page.locator('#CBCO input').isEnabled(),
});
const item = (i) => `#RGMaterial input[value="${i}"]`;

test('choosing the banner with the mouse unchecks and disables the reflective box', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.click('#CBCO input');
    assert.deepEqual(await state(page), { checked: true, enabled: true });

    await act.chooseMaterial(1);
    assert.deepEqual(await state(page), { checked: false, enabled: false });
    await act.chooseMaterial(1); // chosen again: nothing changes
    assert.deepEqual(await state(page), { checked: false, enabled: false });
    await act.click('#CBCO'); // a press on the disabled box does nothing
    assert.deepEqual(await state(page), { checked: false, enabled: false });

    await act.chooseMaterial(2); // 2 mm plastic: enabled again, still unchecked
    assert.deepEqual(await state(page), { checked: false, enabled: true });
    await act.click('#CBCO input');
    await act.chooseMaterial(4); // metal keeps the check
    assert.deepEqual(await state(page), { checked: true, enabled: true });
    // A press on an item's caption chooses it, as on its button.
    await act.click('#RGMaterial label:nth-of-type(2)');
    assert.equal(await page.locator(item(1)).isChecked(), true);
    assert.deepEqual(await state(page), { checked: false, enabled: false });
    await context.close();
});

test('the arrow keys move the material and the rule follows', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.click('#CBCO input');
    await act.click(item(0));
    const steps = [
        ['ArrowDown', 1, { checked: false, enabled: false }],
        ['ArrowDown', 2, { checked: false, enabled: true }],
        ['ArrowUp', 1, { checked: false, enabled: false }],
        ['ArrowRight', 2, { checked: false, enabled: true }],
        ['ArrowDown', 3, { checked: false, enabled: true }],
        ['ArrowDown', 4, { checked: false, enabled: true }],
        ['ArrowDown', 0, { checked: false, enabled: true }], // round to the first
        ['ArrowUp', 4, { checked: false, enabled: true }],
        ['ArrowLeft', 3, { checked: false, enabled: true }],
    ];
    for (const [key, chosen, expected] of steps) {
        await page.keyboard.press(key);
        assert.equal(await page.locator(item(chosen)).isChecked(), true, `${key} → ${chosen}`);
        assert.equal(await page.evaluate(() => document.activeElement.value), String(chosen));
        assert.deepEqual(await state(page), expected, `${key} → ${chosen}`);
    }
    await context.close();
});

test('a banner order chosen after the reflective box is priced without it', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.click('#CBCO input');
    await act.chooseMaterial(1);
    await act.click('#ButtonOK');
    const [expected] = desktop([{ width: '300', height: '200', material: 1 }]);
    assert.equal(expected.price, '9800');
    assert.deepEqual(await shown(page), { price: expected.price,
                                          description: asTextarea(expected.description) });
    await context.close();
});

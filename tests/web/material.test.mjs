// The reflective box follows the material: unchecked and disabled for banners, by mouse and by
// the arrow keys; and a banner order is priced without it, as on the desktop.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { applies, rows, yes } from './cases.mjs';
import { asTextarea, desktop, shown, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

const state = async (page) => ({
    checked: await page.locator('#CBCO input').isChecked(),
    enabled: await page.locator('#CBCO input').isEnabled(),
});
const item = (i) => `#RGMaterial input[value="${i}"]`;

// The material rule, one walk of the window's cases at a time on a fresh page: presses on the
// reflective box and on the material items with the mouse, and the arrows on the focused item.
for (const walk of new Set(rows('material').map((row) => row.fields[0]))) {
    test(`the reflective box follows the material: the ${walk} walk`, async (t) => {
        const { page, context } = await session.open();
        const act = user(page);
        let focused = false;
        for (const row of rows('material').filter((r) => r.fields[0] === walk)) {
            const [, action, chosen, enabled, checked] = row.fields;
            await t.test(`${row.where}: ${action} → ${chosen}`, applies(row), async () => {
                if (action === 'CBCO') {
                    await act.click('#CBCO input');
                } else if (/^\d$/.test(action)) {
                    await act.chooseMaterial(Number(action));
                } else {
                    if (!focused) { // the walk's first key goes to the chosen material
                        const now = await page.locator('#RGMaterial input:checked').getAttribute('value');
                        await act.click(item(now));
                    }
                    focused = true;
                    await page.keyboard.press(`Arrow${action}`);
                    assert.equal(await page.evaluate(() => document.activeElement.value), chosen);
                }
                assert.equal(await page.locator(item(chosen)).isChecked(), true);
                assert.deepEqual(await state(page), { checked: yes(checked, row),
                                                      enabled: yes(enabled, row) });
            });
        }
        await context.close();
    });
}

test('a press on an item\'s caption chooses it, as on its button', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.click('#CBCO input');
    await act.click('#RGMaterial label:nth-of-type(2)');
    assert.equal(await page.locator(item(1)).isChecked(), true);
    assert.deepEqual(await state(page), { checked: false, enabled: false });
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

// The page in forced colours (as Windows' contrast themes set them), through Chromium's emulation:
// each state a person must see (the chosen radio button, the check mark, the disabled box, the
// focus ring, a link's hover look) still changes the pixels the control is drawn with.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kinds, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

async function forced() {
    const opened = await session.open();
    await opened.page.emulateMedia({ forcedColors: 'active' });
    assert.equal(await opened.page.evaluate(() => matchMedia('(forced-colors: active)').matches),
                 true);
    return opened;
}

// The pixels of the element `selector` and `margin` CSS px round it (where an outline falls).
async function shot(page, selector, margin = 0) {
    const box = await page.locator(selector).boundingBox();
    return page.screenshot({ clip: { x: box.x - margin, y: box.y - margin,
                                     width: box.width + 2 * margin,
                                     height: box.height + 2 * margin } });
}

const differ = (a, b, what) => assert.equal(a.equals(b), false, `${what} looks the same`);

test('in forced colours the chosen radio button, the check mark and the disabled box show', async () => {
    const { page, context } = await forced();
    const act = user(page);
    const material = (i) => `#RGMaterial input[value="${i}"]`;
    const kind = (i) => `#${kinds[i]}`;
    const before = { material: await shot(page, material(0)), kind: await shot(page, kind(0)),
                     box: await shot(page, '#CBCO') };
    await act.chooseMaterial(2);
    await act.chooseKind(1);
    differ(before.material, await shot(page, material(0)), 'a material chosen and not');
    differ(before.kind, await shot(page, kind(0)), 'a kind chosen and not');
    await act.click('#CBCO input');
    differ(before.box, await shot(page, '#CBCO'), 'the box checked and not');
    await act.click('#CBCO input');
    assert.ok(before.box.equals(await shot(page, '#CBCO')), 'the box unchecked again');
    await act.chooseMaterial(1);
    assert.equal(await page.locator('#CBCO input').isDisabled(), true);
    differ(before.box, await shot(page, '#CBCO'), 'the box disabled and not');
    await context.close();
});

test('in forced colours each control shows its focus, and a link label its hover', async () => {
    const { page, context } = await forced();
    // Every control Tab reaches, in its order, each as it looks unfocused.
    const reached = [];
    for (;;) {
        await page.keyboard.press('Tab');
        const id = await page.evaluate(() => {
            const el = document.activeElement;
            return el && el !== document.body ? el.id || el.closest('[id]').id : null;
        });
        if (!id || reached.includes(id))
            break;
        reached.push(id);
    }
    assert.ok(reached.length >= 6, `Tab reaches ${reached.join(', ')}`);
    console.log(`# Tab reaches ${reached.join(', ')}`);
    // A press on the page's empty corner: nothing focused, and Tab starts again from the first.
    await page.mouse.click(1, 1);
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    const selector = (id) => (id === 'CBCO' ? '#CBCO input' : `#${id}`);
    const rest = {};
    for (const id of reached)
        rest[id] = await shot(page, selector(id), 3);
    await page.keyboard.press('Tab');
    for (const id of reached) {
        differ(rest[id], await shot(page, selector(id), 3), `${id} focused and not`);
        await page.keyboard.press('Tab');
    }

    const label = '#Label1';
    const still = await shot(page, label, 1);
    const box = await page.locator(label).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    differ(still, await shot(page, label, 1), 'a link label under the mouse and not');
    await context.close();
});

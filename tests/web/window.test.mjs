// The page as it opens, and the Calculate button pressed with the real mouse.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { asTextarea, desktop, kinds, materials, shown, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

test('the page opens with the starting order', async () => {
    const { page, context } = await session.open();
    const field = (id) => page.locator(`#${id}`);
    assert.equal(await page.title(), 'Калькулятор щитов');
    assert.equal(await field('EditWidth').inputValue(), '300');
    assert.equal(await field('EditHeight').inputValue(), '200');
    for (const id of ['EditWidth', 'EditHeight']) {
        assert.equal(await field(id).getAttribute('maxlength'), '4', id);
        assert.equal(await field(id).getAttribute('readonly'), null, id);
    }
    assert.equal(await field('EditPrice').inputValue(), '');
    assert.notEqual(await field('EditPrice').getAttribute('readonly'), null);
    assert.equal(await field('Memo').inputValue(), '');
    assert.notEqual(await field('Memo').getAttribute('readonly'), null);
    assert.deepEqual(await field('Memo').evaluate((m) => {
        const style = getComputedStyle(m);
        return [m.tagName, style.overflowY, style.whiteSpace];
    }), ['TEXTAREA', 'hidden', 'pre-wrap']);

    const items = page.locator('#RGMaterial input[type=radio]');
    assert.equal(await items.count(), 5);
    for (let i = 0; i < 5; ++i) {
        const item = page.locator('#RGMaterial label').nth(i);
        assert.equal((await item.textContent()).trim(), materials[i]);
        assert.equal(await items.nth(i).getAttribute('name'), 'RGMaterial');
        assert.equal(await items.nth(i).getAttribute('value'), String(i));
        assert.equal(await items.nth(i).isChecked(), i === 0, `material ${i}`);
    }
    assert.equal((await field('CBCO').textContent()).trim(), 'Светоотражающий');
    assert.equal(await page.locator('#CBCO input').isChecked(), false);
    assert.equal(await page.locator('#CBCO input').isEnabled(), true);
    assert.equal((await field('ButtonOK').textContent()).trim(), 'Рассчитать');
    assert.equal(await field('ButtonOK').isEnabled(), true);
    for (const [i, id] of kinds.entries()) {
        assert.equal(await field(id).isChecked(), i === 0, id);
        assert.equal(await field(id).getAttribute('name'), 'GroupBox1', id);
        assert.equal((await field(id).evaluate((r) => r.labels.length)), 0,
                     `${id} has a caption of its own`);
    }
    for (const [id, caption] of [['Label1', 'Схема движения'], ['Label2', 'Паспорт стройки'],
                                 ['Label3', 'Информационный щит'],
                                 ['Label4', 'Металлические каркасы']])
        assert.equal((await field(id).textContent()).trim(), caption, id);
    assert.equal((await field('GroupBox1').evaluate((g) => g.querySelector('legend'))), null);
    assert.equal(await page.locator('dialog[open]').count(), 0);
    await context.close();
});

test('Calculate pressed with the mouse prices the starting order', async () => {
    const { page, context } = await session.open();
    await user(page).click('#ButtonOK');
    const [expected] = desktop([{ width: '300', height: '200' }]);
    assert.deepEqual(await shown(page), {
        price: '8800',
        description: 'Схема движения (300х200 см, пленка с ламинацией)\n\nP.S.\nДля удобства ' +
                     'наклеивания щит будет сделан из частей - шириной не более 1 метра',
    });
    assert.equal(expected.price, '8800');
    assert.equal(asTextarea(expected.description), (await shown(page)).description);
    await context.close();
});

test('a result stays on screen until the next Calculate', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.click('#ButtonOK');
    const first = await shown(page);
    await act.retype('#EditWidth', '100');
    await act.chooseKind(2);
    await act.setReflective(true);
    await act.chooseMaterial(3);
    assert.equal(await page.locator('#EditWidth').inputValue(), '100');
    assert.deepEqual(await shown(page), first);

    await act.chooseMaterial(0);
    await act.click('#ButtonOK');
    const [expected] = desktop([{ width: '100', height: '200', reflective: true, kind: 2 }]);
    assert.deepEqual(await shown(page), {
        price: '5600', // 1000 + (500 + 800 + 1000) × 2 m²
        description: 'Информационный щит (100х200 см, пленка с ламинацией, светоотражающий)',
    });
    assert.deepEqual(await shown(page), { price: expected.price,
                                          description: asTextarea(expected.description) });
    await context.close();
});

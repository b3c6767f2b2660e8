// The page as it opens, and the Calculate button pressed with the real mouse.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { applies, forThePage, rows } from './cases.mjs';
import { asTextarea, desktop, kinds, shown, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// A control's starting property as the page shows it, in the words of the window's cases.
async function startingValue(page, name, property) {
    const control = page.locator(`#${name}`);
    // The check box's box is the input inside its element.
    const input = name === 'CBCO' ? page.locator('#CBCO input') : control;
    const yesNo = (b) => (b ? 'yes' : 'no');
    switch (property) {
    case 'text': return control.inputValue();
    case 'maxlength': return control.getAttribute('maxlength');
    case 'readonly': return yesNo((await control.getAttribute('readonly')) !== null);
    case 'numeric': return yesNo((await control.getAttribute('inputmode')) === 'numeric');
    case 'wraps': return yesNo(await control.evaluate((m) =>
        m.tagName === 'TEXTAREA' && getComputedStyle(m).whiteSpace === 'pre-wrap'));
    case 'scrollbars': return yesNo(await control.evaluate((m) =>
        getComputedStyle(m).overflowY !== 'hidden'));
    case 'itemindex': return page.evaluate(() =>
        String([...document.querySelectorAll('#RGMaterial input')].findIndex((i) => i.checked)));
    case 'checked': return yesNo(await input.isChecked());
    case 'enabled': return yesNo(await input.isEnabled());
    default: throw new Error(`no property ${property} of #${name} on the page`);
    }
}

test('the page opens with the starting order', async (t) => {
    const { page, context } = await session.open();
    const field = (id) => page.locator(`#${id}`);
    assert.equal(await page.title(), rows('form')[0].fields[0]);
    for (const row of rows('start')) {
        const [name, property, value] = row.fields;
        await t.test(`${row.where}: ${name} ${property} ${value}`, applies(row), async () => {
            assert.equal(await startingValue(page, name, property), value);
        });
    }

    const items = page.locator('#RGMaterial input[type=radio]');
    assert.equal(await items.count(), rows('item').length);
    for (const { fields: [index, caption], where } of rows('item')) {
        const i = Number(index);
        assert.equal((await page.locator('#RGMaterial label').nth(i).textContent()).trim(), caption,
                     where);
        assert.equal(await items.nth(i).getAttribute('name'), 'RGMaterial');
        assert.equal(await items.nth(i).getAttribute('value'), String(i));
    }
    for (const id of kinds) {
        assert.equal(await field(id).getAttribute('name'), 'GroupBox1', id);
        assert.equal((await field(id).evaluate((r) => r.labels.length)), 0,
                     `${id} has a caption of its own`);
    }
    assert.equal((await field('GroupBox1').evaluate((g) => g.querySelector('legend'))), null);
    assert.equal(await page.locator('dialog[open]').count(), 0);
    await context.close();
});

// The form as written into the HTML, which shows before the program runs and where scripts are
// off, is the running form as it opens: the same starting order, and the links links.
test('without JavaScript the written form shows what the running one does', async (t) => {
    const written = await session.browser.newContext({ javaScriptEnabled: false, locale: 'ru-RU' });
    const page = await written.newPage();
    await page.goto(session.url);
    const { page: running, context } = await session.open();
    for (const row of rows('start')) {
        const [name, property, value] = row.fields;
        await t.test(`${row.where}: ${name} ${property} ${value}`, applies(row), async () => {
            assert.equal(await startingValue(page, name, property), value);
        });
    }
    const link = (p, name) => p.locator(`#${name}`).evaluate((el) => ({
        tag: el.tagName, role: el.getAttribute('role'), tabindex: el.getAttribute('tabindex') }));
    for (const { fields: [name], where } of forThePage('link')) {
        const shown = await link(running, name);
        assert.equal(shown.role, 'link', `${where}: ${name} as the page runs`);
        assert.deepEqual(await link(page, name), shown, `${where}: ${name} as written`);
    }
    await written.close();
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

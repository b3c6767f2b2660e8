// The price of each order of the price table, entered through the controls and priced with the
// mouse, in a Russian browser (decimal comma) and an English one (decimal point); each the same
// text the desktop programs show.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { applies, rows, yes } from './cases.mjs';
import { desktop, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// The price table of the window's cases: the keys typed into each size field, the material, the
// reflective box, and the price with a comma.
const table = rows('price');
// Banners whose grommet count hangs on the rounding of an exact or a nearly exact half.
const grommets = [105, 115, 125, 135, 155, 165, 175, 185, 235, 605, 1185, 1195].map((sum) => {
    const width = Math.min(600, sum - 50);
    return [String(width), String(sum - width), 1, false];
});

for (const [locale, separator] of [['ru-RU', ','], ['en-US', '.']]) {
    test(`the price table in ${locale}, with "${separator}" before the fraction`, async (t) => {
        const { page, context } = await session.open({ locale });
        const act = user(page);
        const size = async () => ({ width: await page.locator('#EditWidth').inputValue(),
                                    height: await page.locator('#EditHeight').inputValue() });
        for (const row of table) {
            const [width, height, material, reflective, price] = row.fields;
            await t.test(`${row.where}: ${width} × ${height}, material ${material}` +
                         `${reflective === 'yes' ? ', reflective' : ''}`, applies(row), async () => {
                const order = { width, height, material: Number(material),
                                reflective: yes(reflective, row) };
                await act.price(order);
                const [expected] = desktop([{ ...order, ...await size(), separator }]);
                const shownPrice = await page.locator('#EditPrice').inputValue();
                assert.equal(shownPrice, price.replace(',', separator));
                assert.equal(shownPrice, expected.price, 'the desktop shows otherwise');
            });
        }
        for (const order of grommets.map(([width, height, material, reflective]) =>
            ({ width, height, material, reflective, separator }))) {
            await act.price(order);
            const [expected] = desktop([order]);
            assert.equal(await page.locator('#EditPrice').inputValue(), expected.price,
                         `${order.width} × ${order.height}: the desktop shows ${expected.price}`);
        }
        await context.close();
    });
}

// The browser's language changed while the page is open (as in the browser's settings, which then
// announce it with a languagechange event): the next price takes the new separator.
test('a change of the browser\'s language is followed at the next Calculate', async () => {
    const { page, context } = await session.open({ locale: 'ru-RU' });
    const act = user(page);
    const order = { width: '55', height: '50', material: 1 };
    const cdp = await context.newCDPSession(page);
    const userAgent = await page.evaluate(() => navigator.userAgent);
    for (const [language, separator] of [['ru-RU', ','], ['en-GB', '.'], ['de-DE', ','],
                                         ['ja-JP', '.']]) {
        await cdp.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: language });
        assert.equal(await page.evaluate(() => navigator.language), language);
        await page.evaluate(() => dispatchEvent(new Event('languagechange')));
        await act.price(order);
        const [expected] = desktop([{ ...order, separator }]);
        assert.equal(expected.price, `1577${separator}5`);
        assert.equal(await page.locator('#EditPrice').inputValue(), expected.price, language);
    }
    await cdp.detach();
    await context.close();
});

// A browser that cannot tell its language's decimal separator (no formatToParts): ".".
test('where the browser cannot tell its separator, "." is used', async () => {
    const { page, context } = await session.open({
        locale: 'ru-RU',
        beforeLoad: (context) => context.addInitScript(() => {
            delete Intl.NumberFormat.prototype.formatToParts;
        }),
    });
    assert.equal(await page.evaluate(() => typeof Intl.NumberFormat.prototype.formatToParts),
                 'undefined');
    const order = { width: '55', height: '50', material: 1 };
    await user(page).price(order);
    const [expected] = desktop([{ ...order, separator: '.' }]);
    assert.equal(expected.price, '1577.5');
    assert.equal(await page.locator('#EditPrice').inputValue(), expected.price);
    await context.close();
});

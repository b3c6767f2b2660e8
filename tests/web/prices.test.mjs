// The price of each order of the price table, entered through the controls and priced with the
// mouse, in a Russian browser (decimal comma) and an English one (decimal point); each the same
// text the desktop programs show.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { desktop, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// Width, height, material, reflective, and the price with a comma.
const table = [
    ['300', '200', 0, false, '8800'], ['300', '200', 1, false, '9800'],
    ['100', '100', 0, false, '2300'], ['50', '50', 0, false, '1325'],
    ['50', '50', 2, true, '1825'], ['55', '50', 1, false, '1577,5'],
    ['50', '55', 1, false, '1577,5'], ['60', '65', 1, false, '1747'],
    ['75', '60', 1, false, '1865'], ['51', '53', 3, false, '1810,9'],
    ['123', '77', 0, true, '3178,33'], ['600', '600', 4, true, '145000'],
];
// Banners whose grommet count hangs on the rounding of an exact or a nearly exact half.
const grommets = [105, 115, 125, 135, 155, 165, 175, 185, 235, 605, 1185, 1195].map((sum) => {
    const width = Math.min(600, sum - 50);
    return [String(width), String(sum - width), 1, false];
});

for (const [locale, separator] of [['ru-RU', ','], ['en-US', '.']]) {
    test(`the price table in ${locale}, with "${separator}" before the fraction`, async () => {
        const { page, context } = await session.open({ locale });
        const act = user(page);
        const orders = [...table, ...grommets].map(([width, height, material, reflective]) =>
            ({ width, height, material, reflective, separator }));
        const expected = desktop(orders);
        for (const [i, order] of orders.entries()) {
            await act.price(order);
            const price = await page.locator('#EditPrice').inputValue();
            const what = `${order.width} × ${order.height}, material ${order.material}` +
                         `${order.reflective ? ', reflective' : ''}`;
            assert.equal(price, expected[i].price, `${what}: the desktop shows ${expected[i].price}`);
            if (i < table.length)
                assert.equal(price, table[i][4].replace(',', separator), what);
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

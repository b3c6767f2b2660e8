// After a first visit, the page works with the network cut: its service worker serves it from
// its cache, and a reload still prices a board.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { asTextarea, desktop, serve, launch, siteDir, shown, user } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('a reload with the network cut still prices a board', async () => {
    const server = await serve(siteDir);
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'allow' });
    const off = []; // anything asked of an address off the site
    await context.route((url) => !url.href.startsWith(server.url), (route) => {
        off.push(route.request().url());
        return route.abort();
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    const scope = await page.evaluate(() => Promise.race([
        navigator.serviceWorker.ready.then((registration) => registration.scope),
        new Promise((resolve) => setTimeout(() => resolve('no service worker'), 10000)),
    ]));
    assert.equal(scope, server.url);

    // No network at all: the browser offline, and the server gone.
    await context.setOffline(true);
    server.closeAllConnections();
    await server.close();
    await page.reload();
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    await user(page).price({ width: '150', height: '120', material: 3, reflective: true });
    const [expected] = desktop([{ width: '150', height: '120', material: 3, reflective: true,
                                  separator: ',' }]);
    assert.deepEqual(await shown(page), { price: expected.price,
                                          description: asTextarea(expected.description) });
    assert.equal(expected.price, '8200'); // 1000 + (500 + 2500 + 1000) × 1,8 m²

    // A page opened afresh in the same browser works offline too.
    const second = await context.newPage();
    await second.goto(server.url);
    await second.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    await user(second).click('#ButtonOK');
    assert.equal((await shown(second)).price, '8800');
    assert.deepEqual(off, []);
    await context.close();
});

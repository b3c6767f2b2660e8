// After a first visit, the page works with the network cut: its service worker serves it from
// its cache, and a reload still prices a board. A new build replaces what it cached.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { appendFile, cp, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { asTextarea, assembleSite, cacheName, desktop, serve, launch, siteDir, shown, until,
         user } from './harness.mjs';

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

// A new build on the server (a changed file, so new names and a new service worker with a new
// cache name) reaches a visitor whose browser holds the old one: the next visit shows it, and only
// its cache is left.
test('a new build replaces the cached site', async () => {
    const copy = await mkdtemp(path.join(tmpdir(), 'signcalc-site-'));
    const next = await mkdtemp(path.join(tmpdir(), 'signcalc-next-'));
    await cp(siteDir, copy, { recursive: true });
    const server = await serve(copy);
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'allow' });
    try {
        const page = await context.newPage();
        const build = () => page.evaluate(() =>
            getComputedStyle(document.documentElement).getPropertyValue('--build').trim());
        const cacheNames = () => page.evaluate(() => caches.keys());
        const visit = async (how) => {
            await how();
            await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
        };
        await visit(() => page.goto(server.url));
        await page.evaluate(() => navigator.serviceWorker.ready);
        await until(async () => (await cacheNames()).length === 1, 'the first cache');
        const [first] = await cacheNames();
        assert.equal(await build(), '');

        // The next build, a rule more in the style, deployed over the first.
        const nextBuild = await assembleSite(next, (stage) =>
            appendFile(path.join(stage, 'page.css'), '\n:root { --build: "next"; }\n'));
        assert.notEqual(cacheName(server.url, nextBuild), first);
        await cp(next, copy, { recursive: true });

        await visit(() => page.reload());
        assert.equal(await build(), '"next"');
        await until(async () => {
            const names = await cacheNames();
            return names.length === 1 && names[0] === cacheName(server.url, nextBuild);
        }, 'the new build\'s cache alone', 10000);
        await visit(() => page.reload());
        assert.equal(await build(), '"next"');
        await user(page).click('#ButtonOK');
        assert.equal((await shown(page)).price, '8800');
    } finally {
        await context.close();
        await server.close();
        await rm(copy, { recursive: true, force: true });
        await rm(next, { recursive: true, force: true });
    }
});

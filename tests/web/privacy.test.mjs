// What the page may not do: ask anything of an address off its own site, run a script that is not
// one of its files, keep a cookie or anything in the browser's storage. A board is priced, a
// complaint shown and every link hovered first, so that each of those had its chance.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

test('nothing leaves the site, no inline script runs but the page\'s own, nothing is stored',
     async () => {
    const { page, context, caught } = await session.open();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    const act = user(page);
    await act.price({ width: '120', height: '80', material: 2, reflective: true, kind: 2 });
    assert.notEqual(await page.locator('#EditPrice').inputValue(), '');
    await act.retype('#EditHeight', '');
    await act.click('#ButtonOK');
    await page.waitForSelector('#MessageBox[open]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    for (const label of ['Label1', 'Label2', 'Label3', 'Label4'])
        await page.locator(`#${label}`).hover();
    await page.mouse.move(0, 0);

    assert.deepEqual(caught, [], 'requests for addresses off the site');
    assert.deepEqual(requests.filter((u) => !u.startsWith(session.url)), []);

    // The page's policy refuses a script written into the document, and says so.
    const refused = await page.evaluate(() => new Promise((resolve) => {
        window.__ran = false;
        document.addEventListener('securitypolicyviolation', (e) => resolve({
            directive: e.effectiveDirective, ran: window.__ran }), { once: true });
        const script = document.createElement('script');
        script.textContent = 'window.__ran = true;';
        document.body.append(script);
        setTimeout(() => resolve({ directive: null, ran: window.__ran }), 2000);
    }));
    assert.deepEqual(refused, { directive: 'script-src-elem', ran: false });
    const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]')
        .getAttribute('content');
    assert.match(policy, /(^|;)\s*default-src 'self'\s*(;|$)/);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|https?:|\*/);

    assert.equal(await page.evaluate(() => document.cookie), '');
    assert.deepEqual(await context.cookies(), []);
    assert.deepEqual(await page.evaluate(async () => ({
        local: localStorage.length,
        session: sessionStorage.length,
        databases: (await indexedDB.databases()).length,
        caches: (await caches.keys()).length,
    })), { local: 0, session: 0, databases: 0, caches: 0 });
    await context.close();
});

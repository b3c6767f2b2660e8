// What the page may not do: ask anything of an address off its own site, run a script that is not
// one of its files, keep a cookie or anything in the browser's storage. A board is priced, a
// complaint shown and every link hovered first, so that each of those had its chance.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startSession, takeReports, user } from './harness.mjs';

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

    // The page's policy refuses a script written into the document, and says so: Trusted Types
    // take no string for a script's text or address, nor a policy other than the page's own.
    // Without them, the policy's script-src still refuses it.
    const write = (page, way) => page.evaluate((way) => new Promise((resolve) => {
        window.__ran = false;
        const seen = [];
        document.addEventListener('securitypolicyviolation', (e) => seen.push(e.effectiveDirective));
        const script = document.createElement('script');
        let threw = false;
        try {
            if (way === 'text')
                script.textContent = 'window.__ran = true;';
            else if (way === 'text node')
                script.append(document.createTextNode('window.__ran = true;'));
            else if (way === 'address')
                script.src = 'data:text/javascript,window.__ran=true';
            else if (way === 'another policy')
                script.src = trustedTypes.createPolicy('other', { createScriptURL: (u) => u })
                    .createScriptURL('data:text/javascript,window.__ran=true');
            document.body.append(script);
        } catch (e) {
            threw = e instanceof TypeError;
        }
        setTimeout(() => resolve({ directives: seen, threw, ran: window.__ran }), 500);
    }), way);
    for (const [way, threw, directive] of [['text', true, 'require-trusted-types-for'],
                                          ['text node', false, 'require-trusted-types-for'],
                                          ['address', true, 'require-trusted-types-for'],
                                          ['another policy', true, 'trusted-types']])
        assert.deepEqual(await write(page, way), { directives: [directive], threw, ran: false }, way);
    await takeReports(session.browser, /TrustedScript|TrustedTypePolicy/);
    const served = await (await fetch(session.url)).text();
    const untyped = served.replace("; require-trusted-types-for 'script'; trusted-types signcalc", '');
    assert.notEqual(untyped, served, 'the page\'s policy has no Trusted Types');
    const other = await session.open({ beforeLoad: (context) => context.route(session.url, (route) =>
        route.fulfill({ contentType: 'text/html; charset=utf-8', body: untyped })) });
    assert.deepEqual(await write(other.page, 'text'),
                     { directives: ['script-src-elem'], threw: false, ran: false });
    await other.context.close();
    await takeReports(session.browser, /inline script violates/);
    const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]')
        .getAttribute('content');
    assert.match(policy, /(^|;)\s*default-src 'self'\s*(;|$)/);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|https?:|\*/);
    assert.match(policy, /(^|;)\s*require-trusted-types-for 'script'\s*(;|$)/);
    assert.match(policy, /(^|;)\s*trusted-types signcalc\s*(;|$)/);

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

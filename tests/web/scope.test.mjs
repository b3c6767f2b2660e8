// What the service worker answers for a visitor who has been here before, on a server that has
// changed since: the page of its own folder and nothing else; a site that is gone is left to the
// server, and the worker removes itself; copies of the site in two folders of one server keep
// their offline copies apart.

import assert from 'node:assert/strict';
import { appendFile, cp, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { assembleSite, firstVisit, launch, serve, siteBuild, siteDir, slow, until, visitBuild,
         workerContext } from './harness.mjs';

let browser;
let work;
const builds = {};
let built;
before(async () => {
    browser = await launch();
    work = await mkdtemp(path.join(tmpdir(), 'signcalc-scope-'));
    const [name, files] = await siteBuild(siteDir, '');
    builds[name] = files;
    built = name;
});
after(async () => {
    await browser?.close();
    await rm(work, { recursive: true, force: true });
});

const html = (title) => ({ status: 200, headers: { 'Content-Type': 'text/html; charset=utf-8' },
                           body: `<!doctype html><html lang="ru"><title>${title}</title><h1>${title}</h1>` });
const status = (code) => ({ status: code, headers: { 'Content-Type': 'text/plain' }, body: `${code}` });
const redirect = (to, code = 302) => ({ status: code, headers: { Location: to }, body: '' });

// A visitor who has been on the site served from `dir` (by `serve`, whose `answer` the test sets
// later through `change`), with the worker controlling the page and its build cached.
async function returningVisitor(t, dir = siteDir, at = '') {
    let answer = null;
    const server = await serve(dir, {}, { answer: (p) => answer?.(p) });
    const context = await workerContext(t, browser, server);
    const page = await context.newPage();
    await firstVisit(builds, page, server.url + at);
    await until(async () => (await page.evaluate(() => caches.keys())).length === 1,
                'the build cached', slow);
    return { server, context, page, change: (to) => { answer = to; } };
}

// Once a visit has been answered: the service workers registered and the caches, as the page
// at the site's address sees them.
const storage = (page) => page.evaluate(async () => ({
    workers: (await navigator.serviceWorker.getRegistrations()).length,
    caches: (await caches.keys()).length,
}));

// What the visitor is to get at an address of the server: the calculator, from the worker's
// cache where the server has not answered for it, or the server's own answer, untouched.
const addresses = [
    { name: 'the licence of the web font', at: 'tahoma-license.txt', answer: null,
      shows: { text: 'GNU LESSER GENERAL PUBLIC LICENSE', status: 200 } },
    { name: 'an address the server does not have', at: 'no-such-page', answer: null,
      shows: { text: 'not found', status: 404 } },
    { name: 'another page of the server', at: 'blog/',
      answer: (p) => (p === '/blog/' ? html('Блог мастерской') : null),
      shows: { text: 'Блог мастерской', status: 200 } },
    { name: 'the page, redirected for a while by the server', at: '',
      answer: (p) => (p === '/' ? redirect('/moved/') : p === '/moved/' ? html('Переехали') : null),
      shows: { text: 'Переехали', status: 200, url: 'moved/' } },
    { name: 'the page by its file name', at: 'index.html', answer: null, shows: { calculator: true } },
    { name: 'the page, with the server stalling it', at: '',
      answer: (p) => (p === '/' ? new Promise(() => {}) : null), shows: { calculator: true } },
];
for (const { name, at, answer, shows } of addresses) {
    test(`a returning visitor at ${name} gets ${shows.calculator ? 'the calculator' : 'the server\'s answer'}`,
         async (t) => {
        const { server, page, change } = await returningVisitor(t);
        change(answer);
        if (shows.calculator) {
            assert.equal(await visitBuild(builds, page, () => page.goto(server.url + at)), built);
            return;
        }
        const response = await page.goto(server.url + at);
        assert.equal(response.fromServiceWorker(), false, 'answered by the worker');
        assert.equal(response.status(), shows.status);
        assert.equal(response.url(), server.url + (shows.url ?? at));
        assert.ok((await page.locator('body').innerText()).includes(shows.text),
                  `the page shows no "${shows.text}"`);
        assert.equal(await page.locator('#Form1').count(), 0, 'the calculator shown');
        // The worker stays for the calculator's page: offline it still comes from its cache.
        await page.context().setOffline(true);
        assert.equal(await visitBuild(builds, page, () => page.goto(server.url)), built);
    });
}

// A server that no longer serves the site, or serves it badly for a while: the visitor gets
// what the server says, and the worker goes, when the site is gone; the calculator from the
// worker's cache, and the worker stays, when it is only the page that fails.
const servers = [
    { name: 'the site removed (404 everywhere)', answer: () => status(404), gone: true,
      shows: { text: '404', status: 404 } },
    { name: 'the worker script gone for good (410), the page missing', gone: true,
      answer: (p) => (p === '/sw.js' ? status(410) : status(404)), shows: { text: '404', status: 404 } },
    { name: 'another program in its place, no worker script', gone: true,
      answer: (p) => (p === '/' ? html('Другая программа') : status(404)),
      shows: { text: 'Другая программа', status: 200 } },
    { name: 'another program in its place, answering every address with its page', gone: true,
      answer: () => html('Другая программа'), shows: { text: 'Другая программа', status: 200 } },
    { name: 'the site moved, its page and worker redirected', gone: true,
      answer: (p) => (p === '/new/' ? html('Калькулятор на новом месте')
                                    : redirect(`/new${p}`, 301)),
      shows: { text: 'Калькулятор на новом месте', status: 200, url: 'new/' } },
    { name: 'the page failing (503), the worker script there', gone: false,
      answer: (p) => (p === '/' ? status(503) : null) },
    { name: 'the page missing (404), the worker script there', gone: false,
      answer: (p) => (p === '/' ? status(404) : null) },
];
for (const { name, answer, gone, shows } of servers) {
    test(`${name}: ${gone ? 'the server\'s answer, and the worker goes' : 'the calculator from the cache'}`,
         async (t) => {
        const { server, context, page, change } = await returningVisitor(t);
        change(answer);
        if (!gone) {
            assert.equal(await visitBuild(builds, page, () => page.goto(server.url)), built);
            assert.deepEqual(await storage(page), { workers: 1, caches: 1 });
            return;
        }
        const response = await page.goto(server.url);
        assert.equal(response.status(), shows.status);
        assert.equal(response.url(), server.url + (shows.url ?? ''));
        assert.ok((await page.locator('body').innerText()).includes(shows.text),
                  `the page shows no "${shows.text}"`);
        await until(async () => JSON.stringify(await storage(page)) ===
                                JSON.stringify({ workers: 0, caches: 0 }),
                    'the worker and its cache gone', slow);
        // Nothing answers for the site offline any more.
        await context.setOffline(true);
        await assert.rejects(page.goto(server.url), /ERR_INTERNET_DISCONNECTED/);
    });
}

// Two copies of the site in two folders of one server, of two builds: a visitor of both has both
// offline, whichever came last.
test('copies of the site in two folders of one server keep their offline copies apart', async (t) => {
    const root = await mkdtemp(path.join(work, 'folders-'));
    await cp(siteDir, path.join(root, 'a'), { recursive: true });
    const other = await assembleSite(path.join(root, 'b'), (stage) =>
        appendFile(path.join(stage, 'page.css'), '\n:root { --build: "b"; }\n'));
    builds[other] = (await siteBuild(path.join(root, 'b'), '"b"'))[1];
    const { server, context, page } = await returningVisitor(t, root, 'a/');
    const second = await context.newPage();
    assert.equal(await firstVisit(builds, second, server.url + 'b/'), other);
    await until(async () => (await page.evaluate(() => caches.keys())).length === 2,
                'both copies cached', slow);
    await context.setOffline(true);
    for (const [at, build] of [['a/', built], ['b/', other], ['a/', built]]) {
        for (const p of [page, second])
            assert.equal(await visitBuild(builds, p, () => p.goto(server.url + at)), build, at);
    }
});

// The site as a server deploys it. A first visit downloads each file once, the service worker's
// copy of the site included; a server that does not answer for the page leaves it to the worker's
// cache; and a deploy that copies a new build's files in any order shows each visit one whole
// build, never a mix, and a visitor who has been here before the new build on the first visit
// once it is all there.

import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { appendFile, copyFile, cp, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { assembleSite, cacheName, firstVisit, launch, named, serve, siteBuild, siteDir, slow,
         until, visitBuild } from './harness.mjs';

let browser;
let work;
// Each build by its name: its folder, its files and the --build its style sets. The site as built,
// and two builds made from it for the deploys, each with a rule of its own in its style (a page
// without its style shows none of them).
const builds = {};
let built;
let first;
let next;
before(async () => {
    browser = await launch();
    work = await mkdtemp(path.join(tmpdir(), 'signcalc-deploy-'));
    const made = [[siteDir, '']];
    for (const name of ['first', 'next']) {
        const dir = path.join(work, name);
        await assembleSite(dir, (stage) =>
            appendFile(path.join(stage, 'page.css'), `\n:root { --build: "${name}"; }\n`));
        made.push([dir, `"${name}"`]);
    }
    for (const [dir, style] of made) {
        const [build, files] = await siteBuild(dir, style);
        builds[build] = files;
    }
    [built, first, next] = Object.keys(builds);
    assert.equal(new Set([built, first, next]).size, 3, 'two builds have one name');
});
after(async () => {
    await browser?.close();
    await rm(work, { recursive: true, force: true });
});

const newContext = () => browser.newContext({ locale: 'ru-RU', serviceWorkers: 'allow' });
const visit = (page, how) => visitBuild(builds, page, how);

// Once the browser has looked for a new worker on the server, and any it found has cached its
// build, or failed to.
const updated = (page) => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing;
    if (worker)
        await new Promise((resolve) => {
            const done = () => worker.state !== 'installing' && resolve();
            worker.addEventListener('statechange', done);
            done();
        });
});

const cachedFiles = (page) => page.evaluate(async () => {
    const names = await caches.keys();
    if (names.length !== 1)
        return names;
    const keys = await (await caches.open(names[0])).keys();
    return [names[0], ...keys.map((r) => new URL(r.url).pathname.slice(1)).sort()];
});

// Served as a deployer is to serve it: a file named by its content may be kept for ever, so that
// what the browser fetches on its own (the page's icon) comes from its cache too.
test('a first visit downloads each file once, the worker\'s copy of the site included', async () => {
    const requests = [];
    const server = await serve(siteDir, {}, {
        requests, cacheControl: (p) => (named(p) ? 'public, max-age=31536000, immutable' : null) });
    const context = await newContext();
    try {
        const page = await context.newPage();
        assert.equal(await firstVisit(builds, page, server.url), built);
        const expected = [cacheName(server.url, built), '', ...[...builds[built].files].filter(named).sort()];
        await until(async () => JSON.stringify(await cachedFiles(page)) === JSON.stringify(expected),
                    'the page and every named file in the worker\'s cache', slow);
        const counts = {};
        for (const p of requests)
            counts[p] = (counts[p] ?? 0) + 1;
        assert.deepEqual(Object.entries(counts).filter(([, n]) => n > 1), [],
                         'files downloaded more than once');
    } finally {
        await context.close();
        await server.close();
    }
});

test('a server that does not answer for the page: the cached page after a short wait', async () => {
    let stalled = false;
    const server = await serve(siteDir, {}, { stall: (p) => stalled && p === '/' });
    const context = await newContext();
    try {
        const page = await context.newPage();
        await firstVisit(builds, page, server.url);
        stalled = true;
        assert.equal(await visit(page, () => page.reload()), built);
    } finally {
        await context.close();
        server.closeAllConnections();
        await server.close();
    }
});

// The new build's files in groups, in the order a deploy copies them.
const groups = {
    page: (f) => f === 'index.html',
    worker: (f) => f === 'sw.js',
    named,
    rest: (f) => !named(f) && f !== 'index.html' && f !== 'sw.js',
};
for (const order of [['page', 'worker', 'named', 'rest'], ['worker', 'page', 'named', 'rest'],
                     ['named', 'page', 'worker', 'rest'], ['named', 'worker', 'page', 'rest']]) {
    test(`a deploy in the order ${order.join(', ')}: each visit one whole build, online and ` +
         'offline, the new one once it is all there', async () => {
        const served = await mkdtemp(path.join(work, 'served-'));
        await cp(builds[first].dir, served, { recursive: true });
        const server = await serve(served);
        const context = await newContext();
        try {
            const page = await context.newPage();
            const cdp = await context.newCDPSession(page);
            assert.equal(await firstVisit(builds, page, server.url), first);
            const files = await readdir(builds[next].dir);
            for (const [step, group] of order.entries()) {
                for (const f of files.filter((f) => groups[group](f.replace(/\.(gz|br)$/, ''))))
                    await copyFile(path.join(builds[next].dir, f), path.join(served, f));
                const shown = await visit(page, () => page.goto(server.url));
                await updated(page);
                if (step === order.length - 1)
                    assert.equal(shown, next, 'the first visit after the deploy shows the old build');
                if (shown === next)
                    await until(async () => (await cachedFiles(page))[0] === cacheName(server.url, next),
                                'the new build\'s cache alone', slow);
                // Offline, the build just shown, whole, from the worker's cache alone.
                await cdp.send('Network.clearBrowserCache');
                await context.setOffline(true);
                assert.equal(await visit(page, () => page.reload()), shown, 'offline');
                await context.setOffline(false);

                // A visitor new to the site, whenever the server's page has all its files (a
                // browser that has never been here has no other build to show).
                const html = await readFile(path.join(served, 'index.html'), 'utf8');
                const wanted = [...html.matchAll(/(?:href|src)="([^"]+)"/g)].map((m) => m[1]);
                if (wanted.every((f) => existsSync(path.join(served, f)))) {
                    const other = await newContext();
                    const fresh = await other.newPage();
                    await visit(fresh, () => fresh.goto(server.url));
                    await other.close();
                }
            }
        } finally {
            await context.close();
            await server.close();
        }
    });
}

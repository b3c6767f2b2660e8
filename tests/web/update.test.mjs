// A new build deployed whole but for one file that the server fails to give as built (missing,
// answered with a page, or never answered), to a visitor who has been here before: an icon never
// holds the new build back; a file the page needs holds it back for a few visits only, after which
// the new build's page comes from the server as to a first visitor, pricing with the new build's
// module. Once the file is there, the new build is cached whole and works offline.

import assert from 'node:assert/strict';
import { appendFile, cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { assembleSite, firstVisit, launch, serve, siteBuild, siteDir, siteName, slow,
         until, visitBuild, workerContext } from './harness.mjs';

// The next build has a module, a font and an icon of its own, as a build with new prices, a new
// font or a new icon has; its other icons are the first build's files. The module has a custom
// section more (which an engine skips).
const withSection = (wasm, name) => {
    const payload = Buffer.concat([Buffer.from([name.length]), Buffer.from(name)]);
    return Buffer.concat([wasm, Buffer.from([0, payload.length]), payload]);
};
// The font has a private data block at its end (WOFF2's place for a maker's own data).
const withPrivateData = (woff2, data) => {
    const font = Buffer.concat([woff2, Buffer.alloc((4 - (woff2.length % 4)) % 4), Buffer.from(data)]);
    font.writeUInt32BE(font.length, 8); // length
    font.writeUInt32BE(font.length - data.length, 40); // privOffset
    font.writeUInt32BE(data.length, 44); // privLength
    return font;
};

let browser;
let work;
const builds = {};
let first;
let next;
before(async () => {
    browser = await launch();
    work = await mkdtemp(path.join(tmpdir(), 'signcalc-update-'));
    first = (await siteBuild(siteDir, ''))[0];
    builds[first] = (await siteBuild(siteDir, ''))[1];
    const dir = path.join(work, 'next');
    next = await assembleSite(dir, async (stage) => {
        await appendFile(path.join(stage, 'page.css'), '\n:root { --build: "next"; }\n');
        const wasm = path.join(stage, 'signcalc.wasm');
        await writeFile(wasm, withSection(await readFile(wasm), 'next'));
        const font = path.join(stage, 'tahoma.woff2');
        await writeFile(font, withPrivateData(await readFile(font), 'next'));
        await appendFile(path.join(stage, 'signcalc.svg'), '<!-- next -->\n');
    });
    builds[next] = (await siteBuild(dir, '"next"'))[1];
    for (const f of ['signcalc.wasm', 'signcalc.js', 'tahoma.woff2', 'signcalc.svg'])
        assert.notEqual(siteName(f, dir), siteName(f), `the next build has the same ${f}`);
});
after(async () => {
    await browser?.close();
    await rm(work, { recursive: true, force: true });
});

// What a server does with one file: no such file, the page in its place (as a server whose
// missing files fall back to the page does, with the named files' headers), or no answer at all.
const troubles = {
    missing: () => ({ status: 404, headers: { 'Content-Type': 'text/plain' }, body: 'not found' }),
    'a page': async () => ({
        status: 200,
        headers: { 'Content-Type': 'text/html; charset=utf-8',
                   'Cache-Control': 'public, max-age=31536000, immutable' },
        body: await readFile(path.join(builds[next].dir, 'index.html')) }),
    'not answered': () => new Promise(() => {}),
};

// Each file and what the server does with it, and the build each visit shows while it does so.
const cases = [
    { file: 'signcalc.svg', trouble: 'missing', shown: ['next'] },
    { file: 'signcalc.svg', trouble: 'not answered', shown: ['next'] },
    { file: 'tahoma.woff2', trouble: 'missing', shown: ['first', 'first', 'next', 'next'] },
    { file: 'tahoma.woff2', trouble: 'a page', shown: ['first', 'first', 'next'] },
    { file: 'tahoma.woff2', trouble: 'not answered', shown: ['first', 'first', 'next'] },
    { file: 'signcalc.js', trouble: 'a page', shown: ['first'] },
];
for (const { file, trouble, shown } of cases) {
    test(`the next build's ${file} ${trouble}: ${shown.join(', ')}; then the next build cached whole`,
         async (t) => {
        const served = await mkdtemp(path.join(work, 'served-'));
        await cp(siteDir, served, { recursive: true });
        const troubled = `/${siteName(file, builds[next].dir)}`;
        let troubling = false;
        const server = await serve(served, {}, {
            answer: (p) => (troubling && p === troubled ? troubles[trouble]() : null) });
        const context = await workerContext(t, browser, server);
        const page = await context.newPage();
        // A file that is never answered keeps the page from its load event, not from its start.
        const visit = () => visitBuild(builds, page,
                                       () => page.goto(server.url, { waitUntil: 'domcontentloaded' }));
        assert.equal(await firstVisit(builds, page, server.url), first);
        await until(async () => (await page.evaluate(() => caches.keys())).length === 1,
                    'the first build cached', slow);

        troubling = true;
        await cp(builds[next].dir, served, { recursive: true });
        const seen = [];
        while (seen.length < shown.length)
            seen.push((await visit()) === next ? 'next' : 'first');
        assert.deepEqual(seen, shown);

        // The file as built: the next build, then cached with all its files, and shown offline
        // with its font. A worker still trying to cache it with the file not there fails, and
        // takes with it the browser's looks for a newer worker while it tries: the next visit
        // looks anew.
        troubling = false;
        await until(() => page.evaluate(async () =>
                        !(await navigator.serviceWorker.getRegistration())?.installing),
                    'the worker that tried with the file not there', slow);
        assert.equal(await visit(), next);
        const all = [...builds[next].files].filter((f) => f !== 'index.html' && f !== 'sw.js' &&
                                                          /\.[0-9a-f]{12}\./.test(f));
        const cached = () => page.evaluate(async () => {
            const names = await caches.keys();
            const keys = names.length === 1 ? await (await caches.open(names[0])).keys() : [];
            const registration = await navigator.serviceWorker.getRegistration();
            return { names, files: keys.map((r) => new URL(r.url).pathname.slice(1)),
                     workers: ['installing', 'waiting', 'active'].map((w) => registration?.[w]?.state) };
        });
        const whole = (c) => c.names.length === 1 && c.names[0].endsWith(next) &&
                             all.every((f) => c.files.includes(f));
        await until(async () => whole(await cached()), 'the next build cached whole', slow)
            .catch(async (error) => assert.fail(`${error.message}: ${JSON.stringify(await cached())}`));
        await context.setOffline(true);
        assert.equal(await visit(), next, 'offline');
        assert.deepEqual(await page.evaluate(() => Promise.all([...document.fonts].map(
                             (f) => f.load().then(() => f.status, () => f.status)))),
                         ['loaded'], 'the font offline');
    });
}

// Start-up of the page against the hand-written yardstick, and the page's weight.
//
// node bench/web/startup.mjs [RUNS]
//
// Both pages are served from one origin on 127.0.0.1 (the yardstick beside the site, so it
// shares the font) to Debian's Chromium, headless. Each run opens each page in a fresh browser
// context (empty cache, no service worker), the two taking turns and swapping who goes first,
// and times from the navigation: the form's first paint (the page's first contentful paint: the
// form is all it shows); the Calculate button taking clicks, which it does once it is enabled and
// the page's first script keeps a press for the program (or the program has started); and the program
// started: #Form1 carries data-ready and #ButtonOK is enabled. Each as seen by a mutation observer
// in the page, in the page's own clock (performance.now(), from the start of the navigation); the
// yardstick takes clicks, and has "started", as soon as it is parsed. Then the same page reloaded
// in its context, with its cache warm. Prints medians and the ratios to the yardstick; then the
// same, fewer runs, under the slow network and processor Lighthouse applies to a phone's browser,
// the site served with its brotli copies (site-server.mjs). SIGNCALC_SITE names another build's
// site, to compare with.
//
// The weight: every file the page fetches on a first visit (its service worker included),
// compressed with gzip -9; the web font apart.

import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, serve, siteDir, siteName } from '../../tests/web/harness.mjs';
import { serveSite } from './site-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const runs = Number(process.argv[2] ?? 20);

function watchReady() {
    const button = () => {
        const b = document.getElementById('ButtonOK');
        return b && !b.disabled;
    };
    const ready = () => document.getElementById('Form1')?.hasAttribute('data-ready') && button();
    // The page's first script keeps a press on the form's button from when it has run (it marks
    // the page with data-keeping) and hands it to the program once that has started.
    const kept = () => ready() || (button() && document.documentElement.hasAttribute('data-keeping'));
    const observer = new MutationObserver(() => {
        if (window.__clicks === undefined && kept())
            window.__clicks = performance.now();
        if (window.__ready === undefined && ready()) {
            window.__ready = performance.now();
            observer.disconnect();
        }
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true });
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
            if (entry.name === 'first-contentful-paint' && window.__paint === undefined)
                window.__paint = entry.startTime;
    }).observe({ type: 'paint', buffered: true });
}

const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${x.toFixed(1)} ms`;

// What Lighthouse applies to the browser on a phone (its "devtools" throttling of a slow 4G
// network, 150 ms round trips and 1.6 Mbit/s, and a processor 4 times slower).
const phoneNetwork = { offline: false, latency: 150 * 3.75, downloadThroughput: 1.6 * 1024 * 0.9 * 1024 / 8,
                       uploadThroughput: 750 * 0.9 * 1024 / 8 };

async function timeOne(browser, url, throttled = false) {
    const context = await browser.newContext({ serviceWorkers: 'block', locale: 'ru-RU' });
    await context.route((u) => !u.href.startsWith(url.split('/').slice(0, 3).join('/')),
                        (route) => route.abort());
    await context.addInitScript(watchReady);
    const page = await context.newPage();
    if (throttled) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', phoneNetwork);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    }
    const times = [];
    for (let visit = 0; visit < 2; ++visit) { // first visit, then a reload with a warm cache
        if (visit === 0)
            await page.goto(url, { waitUntil: 'commit' });
        else
            await page.reload({ waitUntil: 'commit' });
        await page.waitForFunction(() => window.__ready !== undefined &&
                                         window.__clicks !== undefined &&
                                         window.__paint !== undefined, null,
                                   { timeout: 30000, polling: 5 });
        times.push(await page.evaluate(() => ({ paint: window.__paint, clicks: window.__clicks,
                                                ready: window.__ready })));
    }
    await context.close();
    return times;
}

async function weight(browser, url) {
    const context = await browser.newContext({ serviceWorkers: 'allow' });
    const paths = new Set();
    context.on('request', (request) => {
        const u = new URL(request.url());
        if (u.href.startsWith(url))
            paths.add(u.pathname === '/' ? '/index.html' : u.pathname);
    });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    await page.evaluate(() => Promise.race([navigator.serviceWorker?.ready,
                                            new Promise((r) => setTimeout(r, 5000))]));
    await page.waitForLoadState('networkidle');
    await context.close();
    const rows = [];
    for (const p of [...paths].sort()) {
        const body = await readFile(path.join(siteDir, p));
        rows.push({ path: p, raw: body.length, gzip: gzipSync(body, { level: 9 }).length });
    }
    return rows;
}

// The yardstick takes the site's web font by its plain name.
const server = await serve(siteDir, { '/yardstick.html': path.join(here, 'yardstick.html'),
                                      '/tahoma.woff2': path.join(siteDir, siteName('tahoma.woff2')) });
const browser = await launch();
const pages = { page: server.url, yardstick: server.url + 'yardstick.html' };
const results = { page: [[], []], yardstick: [[], []] };
try {
    for (const name of Object.keys(pages)) // one unmeasured start of each
        await timeOne(browser, pages[name]);
    for (let run = 0; run < runs; ++run) {
        const order = run % 2 ? ['yardstick', 'page'] : ['page', 'yardstick'];
        for (const name of order) {
            const [first, warm] = await timeOne(browser, pages[name]);
            results[name][0].push(first);
            results[name][1].push(warm);
        }
    }
    const files = await weight(browser, server.url);

    // The same under a phone's applied throttling, the site served with its brotli copies as a
    // static host serves it.
    const slowRuns = Math.max(5, Math.round(runs / 4));
    const slow = { page: [[], []], yardstick: [[], []] };
    const compressed = await serveSite();
    try {
        const slowPages = { page: compressed.url, yardstick: compressed.url + 'yardstick.html' };
        for (let run = 0; run < slowRuns; ++run) {
            const order = run % 2 ? ['yardstick', 'page'] : ['page', 'yardstick'];
            for (const name of order) {
                const [first, warm] = await timeOne(browser, slowPages[name], true);
                slow[name][0].push(first);
                slow[name][1].push(warm);
            }
        }
    } finally {
        await compressed.close();
    }

    console.log(`${runs} runs of each page, interleaved (Chromium ${browser.version()}, headless):`);
    console.log('| navigation → | | page median | min | max | yardstick median | min | max | ' +
                'ratio | goal |');
    console.log('| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |');
    const table = (results, withGoals) => {
        for (const [key, what, goal] of [['paint', 'the form\'s first paint', withGoals && 1.1],
                                         ['clicks', 'Calculate taking clicks', withGoals && 1.5],
                                         ['ready', 'the program started', null]]) {
            ['first visit', 'reload, warm cache'].forEach((visit, i) => {
                const p = results.page[i].map((t) => t[key]);
                const y = results.yardstick[i].map((t) => t[key]);
                console.log(`| ${what} | ${visit} | ${ms(median(p))} | ${ms(Math.min(...p))} | ` +
                            `${ms(Math.max(...p))} | ${ms(median(y))} | ${ms(Math.min(...y))} | ` +
                            `${ms(Math.max(...y))} | ${(median(p) / median(y)).toFixed(2)} × | ` +
                            `${goal ? `≤ ${goal} ×` : ''} |`);
            });
        }
    };
    table(results, true);
    console.log(`\nThe same under a phone's applied throttling (${slowRuns} runs of each; ` +
                '562.5 ms latency, 1.47 Mbit/s down, processor 4 × slower), brotli copies served:');
    console.log('| navigation → | | page median | min | max | yardstick median | min | max | ' +
                'ratio | goal |');
    console.log('| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |');
    table(slow, false);
    console.log('\nWhat the page fetches on a first visit, gzip -9:');
    console.log('| file | bytes | gzip |');
    console.log('| --- | --- | --- |');
    for (const f of files)
        console.log(`| ${f.path} | ${f.raw} | ${f.gzip} |`);
    const isFont = (f) => /\.(woff2?|ttf|otf)$/.test(f.path);
    const isPage = (f) => /\.(html|js|mjs|wasm|css)$/.test(f.path);
    const sum = (xs) => xs.reduce((a, f) => a + f.gzip, 0);
    const kb = (b) => `${(b / 1024).toFixed(1)} KiB (${b} bytes)`;
    console.log(`\nHTML, CSS, JavaScript and WebAssembly: ${kb(sum(files.filter(isPage)))}` +
                ' (goal: 150 KB at most)');
    console.log(`Web font: ${kb(sum(files.filter(isFont)))}`);
    const rest = files.filter((f) => !isFont(f) && !isPage(f));
    if (rest.length)
        console.log(`Other (${rest.map((f) => f.path).join(', ')}): ${kb(sum(rest))}`);
} finally {
    await browser.close();
    await server.close();
}

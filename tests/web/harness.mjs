// What every browser test shares: the site served from 127.0.0.1 by the test itself, Debian's
// Chromium started headless through playwright-core, new pages caught before they reach the
// network, and the desktop programs' pricing core to compare the page's results with.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { cp, mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { rows } from './cases.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

// Where the build put the site and the desktop core's answering program; CTest sets both.
export const siteDir = process.env.SIGNCALC_SITE ?? path.join(root, 'build-web/site');
export const oraclePath =
    process.env.SIGNCALC_ORACLE ?? path.join(root, 'build-web/tests/web/oracle/desktop_oracle');
export const shopAddress = process.env.SIGNCALC_SHOP_ADDRESS ?? 'https://shop.example.org';

// The name a file of the site has in the built site in `dir`: the build puts a digest of its
// content into the names of all but the page, its service worker and its manifest
// ("tahoma.woff2" is "tahoma.0123456789ab.woff2").
export function siteName(name, dir = siteDir) {
    const dot = name.lastIndexOf('.');
    const literal = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const named = new RegExp(`^${literal(name.slice(0, dot))}\\.[0-9a-f]{12}${literal(name.slice(dot))}$`);
    const found = readdirSync(dir).filter((f) => f === name || named.test(f));
    if (found.length !== 1)
        throw new Error(`${name} is not one file in ${dir}: ${found.join(', ') || 'none'}`);
    return found[0];
}

// How the build assembles a site from its files (widgets/web/site/Site.cmake); CTest sets these.
const cmake = process.env.SIGNCALC_CMAKE ?? 'cmake';
const siteStage = process.env.SIGNCALC_SITE_STAGE ?? path.join(root, 'build-web/widgets/web/site/stage');
const siteSettings = process.env.SIGNCALC_SITE_SETTINGS ??
    path.join(root, 'build-web/widgets/web/site/site-settings.cmake');

// Assembles in `dir` the site of a next build: the build's files as `change(folder)` leaves them,
// named, listed and compressed as the build does it. Returns the build's name, which its page
// carries.
export async function assembleSite(dir, change) {
    const work = await mkdtemp(path.join(tmpdir(), 'signcalc-stage-'));
    try {
        const stage = path.join(work, 'stage');
        await cp(siteStage, stage, { recursive: true });
        await change(stage);
        execFileSync(cmake, [`-DSTAGE=${stage}`, `-DSITE=${dir}`, `-DSERVER=${work}`,
                             `-DSETTINGS=${siteSettings}`,
                             '-P', path.join(root, 'widgets/web/site/Site.cmake')]);
    } finally {
        await rm(work, { recursive: true, force: true });
    }
    return buildOf(await readFile(path.join(dir, 'index.html'), 'utf8'));
}

// The headers the build wrote for static hosts (`_headers` in the site `dir`): those of every
// response ("/*"), and each path's with those first.
export async function staticHostHeaders(dir = siteDir) {
    const rules = {};
    let current = null;
    for (const line of (await readFile(path.join(dir, '_headers'), 'utf8')).split('\n')) {
        if (line.startsWith('/'))
            current = rules[line.trim()] = {};
        else if (line.trim()) {
            const at = line.indexOf(':');
            current[line.slice(0, at).trim().toLowerCase()] = line.slice(at + 1).trim();
        }
    }
    const everywhere = rules['/*'];
    delete rules['/*'];
    return { everywhere, paths: Object.fromEntries(Object.entries(rules).map(
        ([p, h]) => [p, { ...everywhere, ...h }])) };
}

// The name of the cache in which the service worker of the site at `url` keeps `build`.
export const cacheName = (url, build) => `signcalc ${url} ${build}`;

// The build a page's text names.
export function buildOf(html) {
    return /<meta name="signcalc-build" content="(\w+)">/.exec(html)?.[1] ?? null;
}

// A file named by its content.
export const named = (f) => /\.[0-9a-f]{12}\.\w+$/.test(f);
// How long a service worker may take to cache a site on a loaded machine.
export const slow = 30000;

// A build of the site in `dir`, whose style sets --build to `style`: [its name, { dir, style,
// files }], with the files a browser may load from it (all but the compressed copies and the
// static hosts' headers).
export async function siteBuild(dir, style) {
    const files = (await readdir(dir)).filter((f) => !/\.(gz|br)$/.test(f) && f !== '_headers');
    return [buildOf(await readFile(path.join(dir, 'index.html'), 'utf8')),
            { dir, style, files: new Set(files) }];
}

// A visit to a site of one of `builds` (as siteBuild gives them, by name): the page is one
// build's, its style and every file it loaded, and it prices the starting order as the desktop
// programs do. Returns the build's name.
export async function visitBuild(builds, page, how) {
    await how();
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    const seen = await page.evaluate(() => ({
        build: document.querySelector('meta[name="signcalc-build"]')?.content,
        style: getComputedStyle(document.documentElement).getPropertyValue('--build').trim(),
        files: performance.getEntriesByType('resource')
            .map((e) => decodeURIComponent(new URL(e.name).pathname.split('/').pop())),
    }));
    const build = builds[seen.build];
    assert.ok(build, `the page names no build of the test: ${seen.build}`);
    assert.equal(seen.style, build.style, 'the style is of the other build');
    for (const f of seen.files)
        assert.ok(build.files.has(f), `${f} is not of the page's build`);
    await user(page).click('#ButtonOK');
    const [starting] = desktop([{ width: '300', height: '200', separator: ',' }]);
    assert.equal(await page.locator('#EditPrice').inputValue(), starting.price);
    return seen.build;
}

// A browser context where service workers run, for the test `t` on `server` (as serve gives
// it): both are closed when the test ends.
export async function workerContext(t, browser, server) {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'allow' });
    t.after(async () => {
        await context.close();
        server.closeAllConnections();
        await server.close();
    });
    return context;
}

// A first visit to `url`, until the service worker controls the page. Returns the build's name.
export async function firstVisit(builds, page, url) {
    const build = await visitBuild(builds, page, () => page.goto(url));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(() => page.evaluate(() => navigator.serviceWorker.controller !== null),
                'the worker taking the page', slow);
    return build;
}

const mimeTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.woff2': 'font/woff2',
    '.txt': 'text/plain; charset=utf-8',
};

// Serves `dir` on 127.0.0.1 at a free port. `extra` maps further paths to files outside it (the
// start-up benchmark puts the yardstick beside the page, so both share the origin and the font).
// Each path asked for is added to `requests`, when given; a request for which `stall(path)` is
// true is never answered; `cacheControl(path)`, when given, is the Cache-Control sent for a file;
// `answer(path)`, when given, may answer a request in place of the folder, with
// { status, headers, body }.
export async function serve(dir, extra = {}, { requests = null, stall = null, cacheControl = null,
                                              answer = null } = {}) {
    const server = createServer(async (request, response) => {
        const { pathname } = new URL(request.url, 'http://127.0.0.1');
        requests?.push(pathname);
        if (stall?.(pathname))
            return;
        const answered = await answer?.(pathname);
        if (answered) {
            response.writeHead(answered.status ?? 200, answered.headers ?? {});
            response.end(answered.body);
            return;
        }
        let file = extra[pathname] ?? path.join(dir, decodeURIComponent(pathname));
        if (!extra[pathname] && !path.resolve(file).startsWith(path.resolve(dir))) {
            response.writeHead(403).end();
            return;
        }
        try {
            if ((await stat(file)).isDirectory())
                file = path.join(file, 'index.html');
            const body = await readFile(file);
            response.writeHead(200, {
                'Content-Type': mimeTypes[path.extname(file)] ?? 'application/octet-stream',
                'Cache-Control': cacheControl?.(pathname) ?? 'no-cache',
            });
            response.end(body);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const url = `http://127.0.0.1:${server.address().port}/`;
    return {
        url,
        close: () => new Promise((resolve) => server.close(resolve)),
        closeAllConnections: () => server.closeAllConnections(),
    };
}

function chromiumOnPath() {
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        const candidate = path.join(dir, 'chromium');
        try {
            execFileSync('test', ['-x', candidate]);
            return candidate;
        } catch {}
    }
    throw new Error('no chromium on PATH (script/bootstrap test installs Debian\'s)');
}

// Nothing of Chromium's own may reach for the network: this machine has none, and a test must
// see only the page's traffic.
const quiet = [
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-domain-reliability',
    '--disable-sync',
    '--disable-default-apps',
    '--no-first-run',
    '--no-default-browser-check',
    '--no-pings',
    '--disable-breakpad',
    '--disable-crash-reporter',
    '--metrics-recording-only',
    '--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication,CertificateTransparencyComponentUpdater',
    '--font-render-hinting=none',
];

// What Chromium reports on a page's console of its policies: a Content-Security-Policy or Trusted
// Types violation, or a Permissions-Policy it cannot read.
const policyReport = /Content Security Policy|Trusted ?Type|Permissions[- ]Policy/i;

// Debian's Chromium, headless, with `args` besides the quiet ones. `hinting`: the font hinting a
// desktop's Chromium has, rather than none, the tests' default. Every page of every context it
// opens is watched for the policies' reports, and closing it fails when one came that no test took
// as the refusal it caused on purpose (`takeReports`). `backForward`: pages are kept in the
// back-forward cache, as a person's browser keeps them, which the driver turns off by default.
// `accessible`: the pages' accessibility trees are on the session's AT-SPI bus from the start, as
// a screen reader finds them (for a test run on a private session bus, tests/x11/a11y.py).
export async function launch({ hinting = false, args = [], backForward = false,
                               accessible = false } = {}) {
    const own = hinting ? quiet.filter((a) => !a.startsWith('--font-render-hinting')) : quiet;
    const browser = await chromium.launch({
        executablePath: chromiumOnPath(), headless: true,
        args: [...own, ...args, ...(accessible ? ['--force-renderer-accessibility'] : [])],
        env: accessible ? { ...process.env, GNOME_ACCESSIBILITY: '1' } : process.env,
        ignoreDefaultArgs: backForward ? ['--disable-back-forward-cache'] : [] });
    const reports = [];
    const newContext = browser.newContext.bind(browser);
    browser.newContext = async (options) => {
        const context = await newContext(options);
        context.on('console', (m) => policyReport.test(m.text()) && reports.push(m.text()));
        return context;
    };
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        if (reports.length)
            throw new Error(`the page's policies reported:\n${reports.join('\n')}`);
    };
    browser.policyReports = reports;
    return browser;
}

// Takes from `browser`'s policy reports those that match `pattern`, once at least one has come.
export async function takeReports(browser, pattern) {
    const reports = browser.policyReports;
    await until(() => reports.some((r) => pattern.test(r)), `a report matching ${pattern}`);
    const taken = reports.filter((r) => pattern.test(r));
    reports.splice(0, reports.length, ...reports.filter((r) => !pattern.test(r)));
    return taken;
}

// A browser with the site served, and fresh pages on it: each page in a context of its own (its
// own language, cache and service workers) whose requests to anywhere but the site are caught
// and answered here, and whose new pages (window.open) are recorded. The site's files named in
// `refuse` are answered 404, as by a server that lacks them; `beforeLoad(context, page)` sets up
// the browser before the page is first opened; `waitUntil` is the page's load state to wait for
// besides the form being ready. `options` are the browser's, as launch takes them.
export async function startSession(options = {}) {
    const server = await serve(siteDir);
    const browser = await launch(options);
    return {
        url: server.url,
        browser,
        async open({ locale = 'ru-RU', viewport = { width: 800, height: 600 }, deviceScaleFactor = 1,
                     isMobile = false, hasTouch = false,
                     permissions = [], path: at = '', serviceWorkers = 'block',
                     refuse = [], beforeLoad = null, waitUntil = 'load' } = {}) {
            const context = await browser.newContext({ locale, viewport, deviceScaleFactor,
                                                       isMobile, hasTouch, serviceWorkers });
            if (permissions.length)
                await context.grantPermissions(permissions, { origin: server.url });
            const caught = []; // every request for an address off the site
            const opened = []; // every page other than the first, by the address it was opened at
            await context.route(
                (url) => !url.href.startsWith(server.url),
                (route) => {
                    caught.push(route.request().url());
                    return route.fulfill({ status: 200, contentType: 'text/plain',
                                           body: 'caught by the test' });
                });
            for (const file of refuse)
                await context.route(server.url + siteName(file), (route) => route.fulfill({ status: 404 }));
            const page = await context.newPage();
            context.on('page', (other) => opened.push(other));
            await beforeLoad?.(context, page);
            await page.goto(server.url + at, { waitUntil });
            await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
            return { context, page, caught, opened };
        },
        async close() {
            await browser.close();
            await server.close();
        },
    };
}

// The desktop programs' answer for each order: [{width, height, material, reflective, kind,
// separator}] → [{complaints, price, description}].
export function desktop(orders) {
    const units = (text) =>
        text === '' ? '-' : [...text].map((c) => c.charCodeAt(0).toString(16)).join('.');
    const input = orders
        .map((o) => [units(o.width), units(o.height), o.material ?? 0, o.reflective ? 1 : 0,
                     o.kind ?? 0, (o.separator ?? '.').charCodeAt(0).toString(16)].join(' '))
        .join('\n') + '\n';
    const output = execFileSync(oraclePath, { input, encoding: 'utf8' });
    return output.trim().split('\n').map((line) => JSON.parse(line));
}

// Waits, at most `ms`, for something the browser reports on its own time (a new page's first
// request, say); fails when it does not come.
export async function until(condition, what, ms = 5000) {
    const end = Date.now() + ms;
    while (!(await condition())) {
        if (Date.now() > end)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// A description as a <textarea> gives it back: the browser reads CR LF as one line feed.
export const asTextarea = (text) => text.replace(/\r\n/g, '\n');

// The material items' captions, in order, from the window's cases.
export const materials = rows('item').map(({ fields: [, caption] }) => caption);
export const kinds = ['RadioButton1', 'RadioButton2', 'RadioButton3'];

// Run in the page: the focused control by name, a material by its index.
export const focusedControl = () => {
    const el = document.activeElement;
    if (el?.name === 'RGMaterial')
        return `material ${el.value}`;
    if (el?.closest('#CBCO'))
        return 'CBCO';
    return el?.id || el?.tagName;
};

// Real input on the page, as a person gives it.
export function user(page) {
    return {
        async click(selector, options = {}) {
            const box = await page.locator(selector).boundingBox();
            if (!box)
                throw new Error(`${selector} is not on screen`);
            await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, options);
        },
        // Clears a size field and types `text` key by key.
        async retype(selector, text) {
            await this.click(selector);
            await page.keyboard.press('Control+A');
            await page.keyboard.press('Delete');
            if (text)
                await page.keyboard.type(text);
        },
        // Clears a field and gives it `keys` one by one; a name in braces is a key: "12{Home}$".
        async typeKeys(selector, keys) {
            await this.retype(selector, '');
            for (const part of keys.split(/(\{\w+\})/).filter(Boolean)) {
                if (part.startsWith('{'))
                    await page.keyboard.press(part.slice(1, -1));
                else
                    await page.keyboard.type(part);
            }
        },
        async chooseMaterial(index) {
            await this.click(`#RGMaterial input[value="${index}"]`);
        },
        async setReflective(on) {
            if ((await page.locator('#CBCO input').isChecked()) !== on)
                await this.click('#CBCO input');
        },
        async chooseKind(kind) {
            await this.click(`#${kinds[kind]}`);
        },
        // Enters an order through the controls and presses Calculate with the mouse; the sizes
        // are keys as typeKeys takes them.
        async price({ width, height, material = 0, reflective = false, kind = 0 }) {
            await this.typeKeys('#EditWidth', width);
            await this.typeKeys('#EditHeight', height);
            await this.chooseMaterial(material);
            await this.setReflective(reflective);
            await this.chooseKind(kind);
            await this.click('#ButtonOK');
        },
    };
}

// What the window shows as the result.
export async function shown(page) {
    return {
        price: await page.locator('#EditPrice').inputValue(),
        description: await page.locator('#Memo').inputValue(),
    };
}

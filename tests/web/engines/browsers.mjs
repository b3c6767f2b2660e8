// The page in each of the three browser engines, all from Debian's archive, behind one small
// interface: Chromium through playwright-core (as in harness.mjs), Firefox ESR through
// puppeteer-core over WebDriver BiDi, and WebKitGTK's MiniBrowser through WebKitWebDriver, a
// classic WebDriver server, under a headless Weston. Each browser starts headless with a fresh
// profile of its own, and none may reach the network: the site is served here, and everything
// else goes to a proxy that answers nothing (or, in Chromium, is caught by the test).
//
// SIGNCALC_ENGINE names the engine (chromium, firefox or webkit; chromium unless given).

import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, serve, siteDir, until } from '../harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

export const engine = process.env.SIGNCALC_ENGINE ?? 'chromium';

// The site, served as harness.mjs serves it, behind a front that can hold a file back until the
// test lets it go, and from then on answer that the server lacks it: `hold(path)` returns
// `release()`, which lets it go, and `asked()`, how often it has been asked for.
async function front() {
    const site = await serve(siteDir);
    const held = new Map();
    const server = createServer(async (request, response) => {
        const { pathname } = new URL(request.url, 'http://127.0.0.1');
        if (held.has(pathname)) {
            ++held.get(pathname).asked;
            await held.get(pathname).promise;
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        try {
            const answer = await fetch(new URL(request.url, site.url));
            const headers = {};
            for (const name of ['content-type', 'cache-control'])
                if (answer.headers.get(name))
                    headers[name] = answer.headers.get(name);
            response.writeHead(answer.status, headers);
            response.end(Buffer.from(await answer.arrayBuffer()));
        } catch {
            response.writeHead(502).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        hold(file) {
            let release;
            const promise = new Promise((resolve) => { release = resolve; });
            const entry = { promise, asked: 0 };
            held.set('/' + file, entry);
            return { release, asked: () => entry.asked };
        },
        async close() {
            server.closeAllConnections();
            await new Promise((resolve) => server.close(resolve));
            site.closeAllConnections();
            await site.close();
        },
    };
}

// A port on 127.0.0.1 that answers nothing: the proxy for every address off the site.
async function deadPort() {
    const probe = createServer();
    await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
    const { port } = probe.address();
    await new Promise((resolve) => probe.close(resolve));
    return port;
}



// ---- Chromium ---------------------------------------------------------------------------------

async function chromiumEngine() {
    const browser = await launch();
    return {
        version: browser.version(),
        async tab({ url, locale, viewport }) {
            const context = await browser.newContext({ locale, viewport,
                                                       serviceWorkers: 'block' });
            await context.route((u) => !u.href.startsWith(url),
                                (route) => route.fulfill({ status: 200, contentType: 'text/plain',
                                                           body: 'caught by the test' }));
            const page = await context.newPage();
            const errors = [];
            page.on('pageerror', (e) => errors.push(String(e)));
            page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
            const pages = [];
            context.on('page', (p) => pages.push(p));
            await page.goto(url, { waitUntil: 'domcontentloaded' });
            return {
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                click: (x, y, button = 'left') => page.mouse.click(x, y, { button }),
                press: (key) => page.keyboard.press(key),
                type: (text) => page.keyboard.type(text),
                errors: async () => errors,
                async nextOpened() {
                    await until(async () => pages.length > 0, 'a new page');
                    const other = pages.shift();
                    await until(async () => /^https?:/.test(other.url()), 'its address');
                    const address = other.url();
                    await other.close();
                    return address;
                },
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

// ---- Firefox ----------------------------------------------------------------------------------

async function firefoxEngine() {
    const { default: puppeteer } = await import('puppeteer-core');
    const proxy = await deadPort();
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.SIGNCALC_FIREFOX ?? '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: {
            'intl.accept_languages': 'ru-RU, ru',
            'network.proxy.type': 1,
            'network.proxy.http': '127.0.0.1',
            'network.proxy.http_port': proxy,
            'network.proxy.ssl': '127.0.0.1',
            'network.proxy.ssl_port': proxy,
            'network.proxy.no_proxies_on': '',
            'network.proxy.allow_hijacking_localhost': false,
            'network.dns.disablePrefetch': true,
            'dom.serviceWorkers.enabled': false,
            'browser.safebrowsing.malware.enabled': false,
            'browser.safebrowsing.phishing.enabled': false,
        },
    });
    return {
        version: browser.version(),
        async tab({ url, viewport }) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport(viewport);
            const errors = [];
            page.on('pageerror', (e) => errors.push(String(e)));
            page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
            const mine = page.target();
            const pages = [];
            context.on('targetcreated', (t) => t !== mine && t.type() === 'page' && pages.push(t));
            await page.goto(url, { waitUntil: 'domcontentloaded' });
            const keyboard = page.keyboard;
            return {
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                click: (x, y, button = 'left') => page.mouse.click(x, y, { button }),
                async press(key) { // "Control+A" holds the first key while it presses the next
                    const keys = key.split('+');
                    for (const k of keys.slice(0, -1))
                        await keyboard.down(k);
                    await keyboard.press(keys.at(-1));
                    for (const k of keys.slice(0, -1).reverse())
                        await keyboard.up(k);
                },
                type: (text) => keyboard.type(text),
                errors: async () => errors,
                async nextOpened() {
                    const addressed = (t) => /^(https?|about:neterror)/.test(t.url());
                    await until(async () => pages.some(addressed), 'a new page with its address');
                    const other = pages.splice(pages.findIndex(addressed), 1)[0];
                    // Its address, or the one its error page names.
                    const url = new URL(other.url());
                    const address = url.protocol === 'about:' ? url.searchParams.get('u') : url.href;
                    await (await other.page())?.close();
                    return address;
                },
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

// ---- WebKitGTK --------------------------------------------------------------------------------

const webkitKeys = { Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Delete: '\uE017',
                     Home: '\uE011', End: '\uE010', Control: '\uE009', Shift: '\uE008',
                     ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
                     ArrowDown: '\uE015', Tab: '\uE004' };
const webkitKey = (name) => {
    if (webkitKeys[name] || name.length === 1)
        return webkitKeys[name] ?? name.toLowerCase();
    throw new Error(`no WebDriver key for ${name}`);
};

// Starts `command` and waits until `ready()` holds; the process is ended with the engine, or
// with the test should it end first.
async function started(command, args, env, ready, what) {
    const child = spawn(command, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    const end = () => child.kill();
    process.on('exit', end);
    let log = '';
    child.stderr.on('data', (d) => { log = (log + d).slice(-4000); });
    const exited = new Promise((resolve) => child.on('exit', resolve));
    const stop = async () => {
        process.off('exit', end);
        end();
        await exited;
    };
    try {
        await until(async () => child.exitCode === null && await ready(), what, 10000);
    } catch (e) {
        await stop();
        throw new Error(`${e.message}; ${command} said: ${log}`);
    }
    return { stop, log: () => log };
}

async function webkitEngine() {
    const runtime = await mkdtemp(path.join(tmpdir(), 'signcalc-webkit-'));
    const socket = 'wayland-signcalc';
    const env = { ...process.env, XDG_RUNTIME_DIR: runtime, WAYLAND_DISPLAY: socket,
                  GDK_BACKEND: 'wayland', LANG: 'ru_RU.UTF-8', LC_ALL: 'ru_RU.UTF-8' };
    delete env.DISPLAY;
    const { access } = await import('node:fs/promises');
    const weston = await started('weston', ['--backend=headless-backend.so', `--socket=${socket}`,
                                            '--idle-time=0'], env,
                                 () => access(path.join(runtime, socket)).then(() => true,
                                                                               () => false),
                                 'Weston');
    const browserPath = process.env.SIGNCALC_MINIBROWSER ??
        '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
    env.SIGNCALC_MINIBROWSER_BINARY = browserPath;
    let driverUrl;
    let driver;
    // A call that gets no answer fails with what the driver said, rather than hanging the test.
    const call = async (method, at, body) => {
        let answer;
        try {
            answer = await fetch(driverUrl + at, {
                method, headers: { 'Content-Type': 'application/json' },
                body: body === undefined ? undefined : JSON.stringify(body),
                signal: AbortSignal.timeout(60000),
            });
        } catch (e) {
            throw new Error(`WebDriver ${method} ${at}: ${e.message}; WebKitWebDriver said: ` +
                            (driver?.log() ?? ''));
        }
        const { value } = await answer.json();
        if (!answer.ok)
            throw new Error(`WebDriver ${method} ${at}: ${value?.error}: ${value?.message}`);
        return value;
    };
    const startDriver = async () => {
        const port = await deadPort();
        driverUrl = `http://127.0.0.1:${port}`;
        driver = await started(process.env.SIGNCALC_WEBKIT_DRIVER ?? 'WebKitWebDriver',
                               [`--port=${port}`, '--host=127.0.0.1'], env,
                               () => fetch(driverUrl + '/status').then((r) => r.ok, () => false),
                               'WebKitWebDriver');
    };
    try {
        await startDriver();
    } catch (e) {
        await weston.stop();
        throw e;
    }
    // Every address but the site's goes to a proxy that answers nothing. MiniBrowser is told so
    // on its command line: WebKit 2.50 reads a session's proxy exceptions ("noProxy") into a list
    // it leaves unterminated, of strings it has already freed, and MiniBrowser then dies of
    // SIGSEGV as the session starts, now and then (the more often the busier the machine).
    const offNetwork = [`--proxy=http://127.0.0.1:${await deadPort()}`, '--ignore-host=127.0.0.1'];
    // WebKitWebDriver waits for ever for a browser that died as it started: a session whose
    // MiniBrowser died of a signal before it answered fails at once, with what the driver said.
    const exits = path.join(runtime, 'minibrowser-exits');
    const crashes = async () => (await readFile(exits, 'utf8').catch(() => ''))
        .split('\n').filter((status) => Number(status) >= 128).length;
    const newSession = async (capabilities) => {
        const before = await crashes();
        const created = call('POST', '/session', capabilities);
        created.catch(() => {});
        for (;;) {
            const done = await Promise.race([
                created.then(() => true, () => true),
                new Promise((resolve) => setTimeout(resolve, 100, false))]);
            if (done)
                return created;
            if (await crashes() > before)
                throw new Error('MiniBrowser died of a signal as it started; WebKitWebDriver ' +
                                `said: ${driver.log()}`);
        }
    };
    return {
        version: 'WebKitGTK',
        // One WebDriver session a tab: a fresh browser with a fresh profile each time.
        async tab({ url, viewport }) {
            const session = await newSession({ capabilities: { alwaysMatch: {
                'webkitgtk:browserOptions': { binary: path.join(here, 'minibrowser.sh'),
                                              args: ['--automation', ...offNetwork] },
            } } });
            const at = `/session/${session.sessionId}`;
            this.version = `${session.capabilities.browserName} ${session.capabilities.browserVersion}`;
            // The window's size gives the page a viewport as near as the frame allows.
            await call('POST', at + '/window/rect', { width: viewport.width,
                                                      height: viewport.height });
            const mine = await call('GET', at + '/window');
            await call('POST', at + '/url', { url });
            const run = (fn, arg) => call('POST', at + '/execute/async', {
                script: `const done = arguments[arguments.length - 1];
                         Promise.resolve().then(() => (${fn})(arguments[0]))
                             .then((v) => done({ v }), (e) => done({ e: String(e) }));`,
                args: [arg === undefined ? null : arg],
            }).then((r) => { if ('e' in r) throw new Error(r.e); return r.v; });
            // Errors the page raises from now on, kept by the page itself: classic WebDriver
            // reports no console.
            await run(() => {
                window.__errors = [];
                addEventListener('error', (e) => window.__errors.push(String(e.message)));
                addEventListener('unhandledrejection', (e) => window.__errors.push(String(e.reason)));
            });
            const actions = (list) => call('POST', at + '/actions', { actions: list });
            const keys = (down, up = down) =>
                actions([{ type: 'key', id: 'keyboard', actions: [
                    ...down.map((value) => ({ type: 'keyDown', value })),
                    ...up.slice().reverse().map((value) => ({ type: 'keyUp', value })),
                ] }]);
            return {
                evaluate: run,
                async click(x, y, button = 'left') {
                    await actions([{ type: 'pointer', id: 'mouse',
                                     parameters: { pointerType: 'mouse' }, actions: [
                        { type: 'pointerMove', x: Math.round(x), y: Math.round(y),
                          origin: 'viewport', duration: 0 },
                        { type: 'pointerDown', button: { left: 0, middle: 1, right: 2 }[button] },
                        { type: 'pointerUp', button: { left: 0, middle: 1, right: 2 }[button] },
                    ] }]);
                    await call('DELETE', at + '/actions');
                },
                async press(key) {
                    const parts = key.split('+').map(webkitKey);
                    await keys(parts);
                    await call('DELETE', at + '/actions');
                },
                async type(text) {
                    for (const c of text) {
                        await keys([c]);
                        await call('DELETE', at + '/actions');
                    }
                },
                errors: () => run(() => window.__errors),
                // The page as a screen reader reads it, through AT-SPI on the test's session bus
                // (atspi.py says what each command gives).
                screenReader: (...args) => new Promise((resolve, reject) => {
                    execFile(process.env.SIGNCALC_PYTHON ?? '/usr/bin/python3',
                             [path.join(here, 'atspi.py'), ...args],
                             { timeout: 30000 }, (error, stdout, stderr) => {
                        if (error)
                            reject(new Error(`atspi.py ${args.join(' ')}: ${stderr || error}`));
                        else
                            resolve(stdout.trim() ? JSON.parse(stdout) : null);
                    });
                }),
                async nextOpened() {
                    let other;
                    await until(async () => {
                        other = (await call('GET', at + '/window/handles'))
                            .find((h) => h !== mine);
                        return other !== undefined;
                    }, 'a new window');
                    await call('POST', at + '/window', { handle: other });
                    let address;
                    await until(async () => {
                        address = await call('GET', at + '/url');
                        return /^https?:/.test(address);
                    }, 'its address');
                    await call('DELETE', at + '/window');
                    await call('POST', at + '/window', { handle: mine });
                    return address;
                },
                close: () => call('DELETE', at),
            };
        },
        async close() {
            await driver.stop();
            await weston.stop();
            await rm(runtime, { recursive: true, force: true });
        },
    };
}

const engines = { chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine };

// What an engine's driver cannot do, by check: a test that needs it says so and does not run
// there.
const noScreenReader = 'headless, it gives AT-SPI no accessibility tree; the webkit run reads ' +
                       'the page as a screen reader does';
export const cannot = {
    chromium: { screenReader: noScreenReader },
    firefox: { screenReader: noScreenReader },
    webkit: {
        clipboard: 'its web process dies of Ctrl+C or Ctrl+V under the headless Weston',
        undo: 'Ctrl+Z and its redo keys, sent as WebDriver key actions, change nothing here',
        earlyErrors: 'classic WebDriver reports no console; errors are read from the page itself ' +
                     'once it has loaded',
    },
};

// The engine, with the site served: `open()` gives a fresh tab on the page once its form is
// ready, in Russian at 800 × 600. `hold(file)` holds one of the site's files back (see front).
export async function startEngine(name = engine) {
    if (!engines[name])
        throw new Error(`SIGNCALC_ENGINE: no engine ${name} (chromium, firefox or webkit)`);
    const site = await front();
    let browser, last = null;
    try {
        browser = await engines[name]();
    } catch (e) {
        await site.close();
        throw e;
    }
    return {
        name,
        url: site.url,
        get version() { return browser.version; },
        hold: (file) => site.hold(file),
        // A tab a failed test left open is closed first: a WebDriver server drives one at once.
        async open({ locale = 'ru-RU', viewport = { width: 800, height: 600 }, ready = true } = {}) {
            await last?.close().catch(() => {});
            const tab = last = await browser.tab({ url: site.url, locale, viewport });
            const close = tab.close;
            tab.close = () => { last = null; return close(); };
            if (ready)
                await waitFor(tab, () => !!document.querySelector('#Form1[data-ready]'),
                              'the form');
            return tab;
        },
        async close() {
            await last?.close().catch(() => {});
            await browser.close();
            await site.close();
        },
    };
}

// Waits, at most `ms`, for `fn` to hold in the page.
export async function waitFor(tab, fn, what, ms = 10000, arg) {
    await until(async () => await tab.evaluate(fn, arg), what, ms);
}

// Real input on the page, in any engine: the pointer at a control's centre, keys one by one.
export function user(tab) {
    const centre = (selector) => tab.evaluate((s) => {
        const el = document.querySelector(s);
        const r = el && el.getBoundingClientRect();
        return r && r.width > 0 ? [r.x + r.width / 2, r.y + r.height / 2] : null;
    }, selector);
    return {
        async click(selector, button = 'left') {
            const at = await centre(selector);
            if (!at)
                throw new Error(`${selector} is not on screen`);
            await tab.click(at[0], at[1], button);
        },
        // Gives the focused control `keys` one by one; a name in braces is a key: "12{Home}$".
        async keys(keys) {
            for (const part of keys.split(/(\{\w+\})/).filter(Boolean)) {
                if (part.startsWith('{'))
                    await tab.press(part.slice(1, -1));
                else
                    await tab.type(part);
            }
        },
        // Clears a field and gives it `keys`.
        async typeKeys(selector, keys) {
            await this.click(selector);
            await tab.press('Control+A');
            await tab.press('Delete');
            await this.keys(keys);
        },
        chooseMaterial(index) { return this.click(`#RGMaterial input[value="${index}"]`); },
        chooseKind(kind) { return this.click(`#RadioButton${kind + 1}`); },
        async setReflective(on) {
            if (await tab.evaluate(() => document.querySelector('#CBCO input').checked) !== on)
                await this.click('#CBCO input');
        },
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


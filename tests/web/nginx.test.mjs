// The site served by Debian's nginx with the server block the build writes: the headers a
// deployer is to send, the same as the static hosts' _headers says; the compressed copies for a
// browser that takes them; the page framed by its own site and refused in a frame of another; and
// a first visit that downloads each file once, then a reload with the network cut that prices.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { createServer as createHttpServer, request } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { desktop, launch, siteDir, staticHostHeaders, takeReports, until, user } from './harness.mjs';

const nginxPath = process.env.SIGNCALC_NGINX ?? '/usr/sbin/nginx';
const brotliModule = process.env.SIGNCALC_NGINX_BROTLI ??
    '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';
const serverBlock = process.env.SIGNCALC_NGINX_CONF ??
    path.join(siteDir, '..', 'server', 'nginx.conf');
const forever = 'public, max-age=31536000, immutable';
const named = (f) => /\.[0-9a-f]{12}\.\w+$/.test(f);
const [starting] = desktop([{ width: '300', height: '200', separator: ',' }]);

let work;
let nginx;
let url;
let log;
let browser;
let stderr = '';

const freePort = () => new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
    });
});

before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'signcalc-nginx-'));
    const port = await freePort();
    // The build's server block, on this port and over the built site: the two lines a deployer
    // sets, and no other change.
    let block = await readFile(serverBlock, 'utf8');
    const lines = [[/^\s*listen 80;$/m, `    listen 127.0.0.1:${port};`],
                   [/^\s*listen \[::\]:80;$/m, ''],
                   [/^\s*root \/var\/www\/signcalc;$/m, `    root ${siteDir};`]];
    for (const [line, instead] of lines) {
        assert.match(block, line);
        block = block.replace(line, instead);
    }
    await writeFile(path.join(work, 'site.conf'), block);
    log = path.join(work, 'access.log');
    await writeFile(path.join(work, 'nginx.conf'), `
load_module ${brotliModule};
daemon off;
master_process off;
worker_processes 1;
pid ${work}/nginx.pid;
error_log stderr;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log ${log};
    client_body_temp_path ${work}/body;
    proxy_temp_path ${work}/proxy;
    fastcgi_temp_path ${work}/fastcgi;
    uwsgi_temp_path ${work}/uwsgi;
    scgi_temp_path ${work}/scgi;
    include ${work}/site.conf;
}
`);
    nginx = spawn(nginxPath, ['-p', work, '-e', 'stderr', '-c', path.join(work, 'nginx.conf')],
                  { stdio: ['ignore', 'ignore', 'pipe'] });
    nginx.stderr.on('data', (d) => { stderr += d; });
    url = `http://127.0.0.1:${port}/`;
    await until(async () => {
        if (nginx.exitCode !== null)
            throw new Error(`nginx ended: ${stderr}`);
        return (await get('/').catch(() => null))?.status === 200;
    }, 'nginx to answer', 20000);
    browser = await launch();
});
after(async () => {
    try {
        await browser?.close();
    } finally {
        if (nginx && nginx.exitCode === null) {
            nginx.kill();
            await new Promise((resolve) => nginx.once('exit', resolve));
        }
        await rm(work, { recursive: true, force: true });
    }
});

// A plain GET, its body as sent (no decoding).
function get(at, headers = {}) {
    return new Promise((resolve, reject) => {
        request(new URL(at, url ?? 'http://127.0.0.1/'), { headers }, (response) => {
            const chunks = [];
            response.on('data', (c) => chunks.push(c));
            response.on('end', () => resolve({ status: response.statusCode,
                                               headers: response.headers,
                                               body: Buffer.concat(chunks) }));
        }).on('error', reject).end();
    });
}

test('nginx sends the headers of the site\'s files, as _headers lists them', async () => {
    const pagePolicy = /http-equiv="Content-Security-Policy" content="([^"]+)"/
        .exec(await readFile(path.join(siteDir, 'index.html'), 'utf8'))[1];
    const files = (await readdir(siteDir)).filter((f) => !/\.(gz|br)$/.test(f) && f !== '_headers');
    const listed = (await staticHostHeaders()).paths;
    assert.deepEqual(Object.keys(listed).sort(), ['/', ...files.map((f) => `/${f}`)].sort());
    for (const [at, expected] of Object.entries(listed)) {
        const { status, headers } = await get(at);
        assert.equal(status, 200, at);
        const file = at === '/' ? 'index.html' : at.slice(1);
        const cache = named(file) ? forever : 'no-cache';
        assert.equal(expected['cache-control'], cache, `${at} in _headers`);
        assert.equal(headers['cache-control'], cache, at);
        assert.equal(headers['content-security-policy'], `${pagePolicy}; frame-ancestors 'self'`, at);
        assert.equal(headers['x-content-type-options'], 'nosniff', at);
        assert.equal(headers['referrer-policy'], 'no-referrer', at);
        if (file.endsWith('.wasm'))
            assert.equal(headers['content-type'], 'application/wasm');
        for (const [name, value] of Object.entries(expected))
            assert.equal(headers[name], value, `${at}: ${name} in _headers`);
    }
    // The static hosts' file is not one of the site's pages, and a file not there is not cached.
    assert.equal((await get('/_headers')).status, 404);
    const missing = await get('/page.000000000000.css');
    assert.equal(missing.status, 404);
    assert.equal(missing.headers['cache-control'], undefined);
});

test('nginx sends the compressed copy a client takes, and the file to one that takes none',
     async () => {
    const texts = (await readdir(siteDir)).filter((f) => /\.(html|css|js|wasm)$/.test(f));
    assert.equal(texts.length, 4); // the page with its style, the script, module, service worker
    for (const file of texts) {
        const original = await readFile(path.join(siteDir, file));
        for (const [accept, encoding, suffix] of [['br, gzip', 'br', '.br'],
                                                  ['gzip', 'gzip', '.gz'],
                                                  ['identity', undefined, '']]) {
            const { headers, body } = await get(file === 'index.html' ? '/' : `/${file}`,
                                                { 'Accept-Encoding': accept });
            assert.equal(headers['content-encoding'], encoding, `${file}, ${accept}`);
            assert.match(headers.vary ?? '', /Accept-Encoding/, file);
            assert.ok(body.equals(await readFile(path.join(siteDir, file + suffix))),
                      `${file}, ${accept}: not the copy on the site`);
            if (encoding)
                assert.ok(body.length < original.length, `${file}: the copy is no smaller`);
        }
    }
});

// The calculator in a frame of a page of its own site, and of a page of another (a server of the
// test's own on another port of this machine).
test('the page works in a frame of its own site, and is refused in a frame of another', async () => {
    const embed = `<!doctype html><title>shop</title>
<iframe src="${url}" width="340" height="400" title="Калькулятор щитов"
        style="border: 0"></iframe>`;
    const other = createHttpServer((req, res) =>
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(embed));
    await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
    const foreign = `http://127.0.0.1:${other.address().port}/`;
    const context = await browser.newContext({ locale: 'ru-RU' });
    try {
        await context.route(`${url}embed.html`, (route) =>
            route.fulfill({ contentType: 'text/html', body: embed }));
        const page = await context.newPage();
        await page.goto(`${url}embed.html`);
        const frame = page.frameLocator('iframe');
        await frame.locator('#Form1[data-ready]').waitFor({ state: 'attached' });
        // At the size the README gives, the whole window without scrolling.
        assert.deepEqual(await page.frames()[1].evaluate(() => {
            const root = document.documentElement;
            return [root.scrollWidth <= innerWidth, root.scrollHeight <= innerHeight];
        }), [true, true], 'the frame scrolls');
        await frame.locator('#ButtonOK').click();
        assert.equal(await frame.locator('#EditPrice').inputValue(), starting.price);

        const messages = [];
        page.on('console', (m) => messages.push(m.text()));
        await page.goto(`${foreign}embed.html`); // the load of the frame's page too
        await until(() => messages.some((m) => /violates .*"frame-ancestors 'self'"/.test(m)),
                    'the browser refusing the frame for its frame-ancestors');
        await takeReports(browser, /violates .*"frame-ancestors 'self'"/);
        const framed = page.frames()[1];
        assert.equal(framed.url(), 'chrome-error://chromewebdata/', 'the frame shows a page');
        assert.equal(await framed.evaluate(() => document.getElementById('Form1')), null);
    } finally {
        await context.close();
        await new Promise((resolve) => other.close(resolve));
    }
});

test('through nginx a first visit downloads each file once, and the page prices offline', async () => {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'allow' });
    try {
        const page = await context.newPage();
        const before = (await readFile(log, 'utf8')).split('\n').length;
        await page.goto(url);
        await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
        await page.evaluate(() => navigator.serviceWorker.ready);
        const files = (await readdir(siteDir)).filter(named);
        await until(() => page.evaluate(async (count) => {
            const [name] = await caches.keys();
            return name !== undefined && (await (await caches.open(name)).keys()).length === count;
        }, files.length + 1), 'the worker\'s cache of the site', 20000);
        const asked = (await readFile(log, 'utf8')).split('\n').slice(before - 1)
            .map((line) => /"GET (\S+) /.exec(line)?.[1]).filter(Boolean);
        const twice = asked.filter((p, i) => asked.indexOf(p) !== i);
        assert.deepEqual(twice, [], 'asked for more than once');
        assert.ok(files.every((f) => asked.includes(`/${f}`)), 'a file never asked for');

        await context.setOffline(true);
        await page.reload();
        await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
        await user(page).click('#ButtonOK');
        assert.equal(await page.locator('#EditPrice').inputValue(), starting.price);
    } finally {
        await context.close();
    }
});

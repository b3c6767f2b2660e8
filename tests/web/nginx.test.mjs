// The site served by Debian's nginx with the server blocks the build writes, as a deployer sets
// them up: once with Debian's brotli module loaded and the block's brotli_static line taken in,
// once on a stock nginx with the block as written. Over HTTPS, with a certificate made here: the
// headers a deployer is to send on a 200, a 304 and a 404, the same as the static hosts' _headers
// says; the compressed copies for a browser that takes them; the page framed by its own site and
// refused in a frame of another; and a first visit that installs the service worker and downloads
// each file once, then a reload with the network cut that prices. Over HTTP: the redirect.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash, X509Certificate } from 'node:crypto';
import { mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { createServer as createHttpServer, request as httpRequest } from 'node:http';
import { request as httpsRequest } from 'node:https';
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
const hsts = 'max-age=31536000';
const named = (f) => /\.[0-9a-f]{12}\.\w+$/.test(f);
const [starting] = desktop([{ width: '300', height: '200', separator: ',' }]);

let work;
let certificate;
let browser;
// Each nginx by what it was set up with: { brotli, url (HTTPS), plain (HTTP), log, child, stderr }.
const servers = { brotli: { brotli: true }, stock: { brotli: false } };

const freePort = () => new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
    });
});

// A plain GET of `at` on `base`, its body as sent (no decoding); HTTPS trusts the test's
// certificate only.
function get(base, at, headers = {}) {
    const address = new URL(at, base);
    const request = address.protocol === 'https:' ? httpsRequest : httpRequest;
    return new Promise((resolve, reject) => {
        request(address, { headers, ca: certificate, agent: false }, (response) => {
            const chunks = [];
            response.on('data', (c) => chunks.push(c));
            response.on('end', () => resolve({ status: response.statusCode,
                                               headers: response.headers,
                                               body: Buffer.concat(chunks) }));
        }).on('error', reject).end();
    });
}

// nginx with the build's server blocks over the built site, on ports of its own, in a prefix of
// its own: the lines a deployer sets (the ports, the redirect's port with them, the root and the
// certificate), and for `brotli` the module loaded and brotli_static taken in.
async function startNginx(server, name) {
    const dir = path.join(work, name);
    await mkdir(dir);
    const [http, https] = [await freePort(), await freePort()];
    let block = await readFile(serverBlock, 'utf8');
    const lines = [[/^\s*listen 80;$/m, `    listen 127.0.0.1:${http};`],
                   [/^\s*listen \[::\]:80;$/m, ''],
                   [/^\s*listen 443 ssl http2;$/m, `    listen 127.0.0.1:${https} ssl http2;`],
                   [/^\s*listen \[::\]:443 ssl http2;$/m, ''],
                   [/^(\s*return 301 https:\/\/\$host)(\$request_uri;)$/m, `$1:${https}$2`],
                   [/^\s*root \/var\/www\/signcalc;$/m, `    root ${siteDir};`],
                   [/^\s*ssl_certificate \S+;$/m, `    ssl_certificate ${work}/cert.pem;`],
                   [/^\s*ssl_certificate_key \S+;$/m, `    ssl_certificate_key ${work}/key.pem;`]];
    if (server.brotli)
        lines.push([/^(\s*)# (brotli_static on;)$/m, '$1$2']);
    for (const [line, instead] of lines) {
        assert.match(block, line);
        block = block.replace(line, instead);
    }
    await writeFile(path.join(dir, 'site.conf'), block);
    server.log = path.join(dir, 'access.log');
    await writeFile(path.join(dir, 'nginx.conf'), `
${server.brotli ? `load_module ${brotliModule};` : ''}
daemon off;
master_process off;
worker_processes 1;
pid ${dir}/nginx.pid;
error_log stderr;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log ${server.log};
    client_body_temp_path ${dir}/body;
    proxy_temp_path ${dir}/proxy;
    fastcgi_temp_path ${dir}/fastcgi;
    uwsgi_temp_path ${dir}/uwsgi;
    scgi_temp_path ${dir}/scgi;
    include ${dir}/site.conf;
}
`);
    server.stderr = '';
    server.child = spawn(nginxPath, ['-p', dir, '-e', 'stderr', '-c', path.join(dir, 'nginx.conf')],
                         { stdio: ['ignore', 'ignore', 'pipe'] });
    server.child.stderr.on('data', (d) => { server.stderr += d; });
    server.url = `https://127.0.0.1:${https}/`;
    server.plain = `http://127.0.0.1:${http}/`;
    await until(async () => {
        if (server.child.exitCode !== null)
            throw new Error(`nginx ended: ${server.stderr}`);
        return (await get(server.url, '/').catch(() => null))?.status === 200;
    }, 'nginx to answer', 20000);
}

before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'signcalc-nginx-'));
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1',
                             '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
                             '-keyout', path.join(work, 'key.pem'), '-out', path.join(work, 'cert.pem')],
                 { stdio: 'ignore' });
    certificate = await readFile(path.join(work, 'cert.pem'));
    for (const [name, server] of Object.entries(servers))
        await startNginx(server, name);
    // Chromium trusts the test's certificate, by its key, and no other.
    const key = new X509Certificate(certificate).publicKey.export({ type: 'spki', format: 'der' });
    const spki = createHash('sha256').update(key).digest('base64');
    browser = await launch({ args: [`--ignore-certificate-errors-spki-list=${spki}`] });
});
after(async () => {
    try {
        await browser?.close();
    } finally {
        for (const server of Object.values(servers))
            if (server.child && server.child.exitCode === null) {
                server.child.kill();
                await new Promise((resolve) => server.child.once('exit', resolve));
            }
        await rm(work, { recursive: true, force: true });
    }
});

// The headers of every response: those _headers gives every path, and over HTTPS the
// Strict-Transport-Security that keeps a browser there; nginx names itself without its version.
function assertEverywhere(headers, everywhere, at) {
    for (const [name, value] of Object.entries(everywhere))
        assert.equal(headers[name], value, `${at}: ${name}`);
    assert.equal(headers['strict-transport-security'], hsts, at);
    assert.equal(headers.server, 'nginx', at);
}

for (const [name, server] of Object.entries(servers)) {
    test(`${name} nginx sends the headers of _headers on a 200, a 304 and a 404 over HTTPS`, async () => {
        const pagePolicy = /http-equiv="Content-Security-Policy" content="([^"]+)"/
            .exec(await readFile(path.join(siteDir, 'index.html'), 'utf8'))[1];
        const files = (await readdir(siteDir)).filter((f) => !/\.(gz|br)$/.test(f) && f !== '_headers');
        const { everywhere, paths } = await staticHostHeaders();
        assert.deepEqual(Object.keys(paths).sort(), ['/', ...files.map((f) => `/${f}`)].sort());
        assert.deepEqual(
            [everywhere['content-security-policy'], everywhere['x-content-type-options'],
             everywhere['referrer-policy'], everywhere['cross-origin-opener-policy'],
             everywhere['cross-origin-resource-policy']],
            [`${pagePolicy}; frame-ancestors 'self'`, 'nosniff', 'no-referrer', 'same-origin',
             'same-origin'], 'in _headers');
        const off = (everywhere['permissions-policy'] ?? '').split(/\s*,\s*/);
        for (const feature of ['camera', 'microphone', 'geolocation', 'payment', 'usb'])
            assert.ok(off.includes(`${feature}=()`), `the Permissions-Policy leaves ${feature} on`);
        for (const [at, expected] of Object.entries(paths)) {
            const file = at === '/' ? 'index.html' : at.slice(1);
            const cache = named(file) ? forever : 'no-cache';
            assert.equal(expected['cache-control'], cache, `${at} in _headers`);
            const { status, headers } = await get(server.url, at);
            assert.equal(status, 200, at);
            assertEverywhere(headers, expected, at);
            if (file.endsWith('.wasm'))
                assert.equal(headers['content-type'], 'application/wasm');
            // Asked again with what the browser kept: nothing changed, and the same headers.
            assert.ok(headers.etag, `${at}: no ETag`);
            const again = await get(server.url, at, { 'If-None-Match': headers.etag });
            assert.equal(again.status, 304, at);
            // (A 304 has no body, and so no Content-Type.)
            const { 'content-type': type, ...kept } = expected;
            assertEverywhere(again.headers, kept, `${at}, 304`);
        }
        // The static hosts' file is not one of the site's pages, and a file not there is not
        // cached, but has the headers of every response.
        for (const at of ['/_headers', '/page.000000000000.css']) {
            const missing = await get(server.url, at);
            assert.equal(missing.status, 404, at);
            assertEverywhere(missing.headers, everywhere, `${at}, 404`);
            assert.equal(missing.headers['cache-control'], undefined, at);
        }
    });

    test(`${name} nginx sends every request over HTTP to the same address over HTTPS`, async () => {
        for (const at of ['/', '/index.html', '/missing?x=1']) {
            const { status, headers } = await get(server.plain, at);
            assert.equal(status, 301, at);
            assert.equal(headers.location, new URL(at, server.url).href, at);
            assert.equal(headers.server, 'nginx', at);
        }
    });

    test(`${name} nginx sends the compressed copy a client takes, and the file to one that takes none`,
         async () => {
        const texts = (await readdir(siteDir)).filter((f) => /\.(html|css|js|wasm)$/.test(f));
        assert.equal(texts.length, 4); // the page with its style, the script, module, service worker
        // [Accept-Encoding, the copy sent: with the brotli module, and on a stock nginx]
        const cases = [['br, gzip', '.br', '.gz'], ['gzip', '.gz', '.gz'], ['identity', '', '']];
        for (const file of texts) {
            const original = await readFile(path.join(siteDir, file));
            for (const [accept, withBrotli, stock] of cases) {
                const suffix = server.brotli ? withBrotli : stock;
                const encoding = { '.br': 'br', '.gz': 'gzip' }[suffix];
                const { headers, body } = await get(server.url, file === 'index.html' ? '/' : `/${file}`,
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
}

// The calculator in a frame of a page of its own site, and of a page of another (a server of the
// test's own on another port of this machine).
test('the page works in a frame of its own site, and is refused in a frame of another', async () => {
    const { url } = servers.brotli;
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
        assert.equal(await framed.evaluate(() => document.getElementById('Form1')), null);
    } finally {
        await context.close();
        await new Promise((resolve) => other.close(resolve));
    }
});

for (const [name, server] of Object.entries(servers)) {
    test(`through ${name} nginx over HTTPS a first visit installs the worker, downloads each file once, and the page prices offline`,
         async () => {
        const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'allow' });
        try {
            const page = await context.newPage();
            const before = (await readFile(server.log, 'utf8')).split('\n').length;
            await page.goto(server.url);
            await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
            await user(page).click('#ButtonOK');
            assert.equal(await page.locator('#EditPrice').inputValue(), starting.price);
            await page.evaluate(() => navigator.serviceWorker.ready);
            const files = (await readdir(siteDir)).filter(named);
            await until(() => page.evaluate(async (count) => {
                const [name] = await caches.keys();
                return name !== undefined && (await (await caches.open(name)).keys()).length === count;
            }, files.length + 1), 'the worker\'s cache of the site', 20000);
            const asked = (await readFile(server.log, 'utf8')).split('\n').slice(before - 1)
                .map((line) => /"GET (\S+) /.exec(line)?.[1]).filter(Boolean);
            const twice = asked.filter((p, i) => asked.indexOf(p) !== i);
            assert.deepEqual(twice, [], 'asked for more than once');
            assert.ok(files.every((f) => asked.includes(`/${f}`)), 'a file never asked for');

            await context.setOffline(true);
            await page.reload();
            await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
            assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
                      'the worker does not answer for the page');
            await user(page).click('#ButtonOK');
            assert.equal(await page.locator('#EditPrice').inputValue(), starting.price);
        } finally {
            await context.close();
        }
    });
}

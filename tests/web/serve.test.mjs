// The server `script/web serve` runs (widgets/web/site/serve.py), as on a shop's network: only the
// site folder's regular files, with the headers of _headers, the compressed copy a client takes
// (and not one it refuses), an answer within a second while 1,100 idle or slow connections are
// open under the usual desktop limit of 1,024 open files, and no connection kept for ever.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { cp, mkdir, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { desktop, launch, siteDir, staticHostHeaders, until, user } from './harness.mjs';

const program = path.resolve(path.dirname(fileURLToPath(import.meta.url)),
                             '../../widgets/web/site/serve.py');
const [starting] = desktop([{ width: '300', height: '200', separator: ',' }]);

let work;
let site;
const servers = [];

// The server on `dir` at a free port of 127.0.0.1, under a limit of 1,024 open files.
async function start(dir) {
    const child = spawn('bash', ['-c', 'ulimit -n 1024 && exec python3 "$@"', 'serve', program, dir,
                                 '127.0.0.1', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    servers.push(child);
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    await until(() => {
        if (child.exitCode !== null)
            throw new Error(`the server ended: ${err}`);
        return /http:\/\/127\.0\.0\.1:\d+\//.test(out);
    }, 'the server to listen', 10000);
    return /http:\/\/127\.0\.0\.1:\d+\//.exec(out)[0];
}

// A GET on a connection of its own, its body as sent; fails after `ms` without the whole answer.
function get(url, at, headers = {}, ms = 5000) {
    return new Promise((resolve, reject) => {
        const req = request(new URL(at, url), { headers, agent: false }, (response) => {
            const chunks = [];
            response.on('data', (c) => chunks.push(c));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                               body: Buffer.concat(chunks) }));
        });
        req.setTimeout(ms, () => req.destroy(new Error(`no answer to ${at} within ${ms} ms`)));
        req.on('error', reject).end();
    });
}

// A connection that sends `head` and then nothing, `open` until it is closed.
function hold(url, head = '') {
    const { port } = new URL(url);
    const socket = connect({ host: '127.0.0.1', port });
    const held = { socket, open: false };
    held.connected = new Promise((resolve, reject) => {
        const late = setTimeout(() => reject(new Error('no connection within 5 s')), 5000);
        socket.once('connect', () => {
            clearTimeout(late);
            held.open = true;
            socket.write(head);
            resolve();
        });
        socket.once('error', reject);
    });
    socket.once('close', () => { held.open = false; });
    socket.on('error', () => {});
    return held;
}

let url;
let quiet; // a server of its own for the connections left idle until it closes them
let left;
before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'signcalc-serve-'));
    // The built site, and beside its files what the server must not serve: links out of the folder
    // and within it, a folder, a pipe, and a compressed copy that is a link out.
    site = path.join(work, 'site');
    await cp(siteDir, site, { recursive: true });
    await writeFile(path.join(work, 'secret.txt'), 'not of the site\n');
    await writeFile(path.join(work, 'secret.txt.gz'), execFileSync('gzip', ['-c'], { input: 'not of the site\n' }));
    await writeFile(path.join(site, 'plain.txt'), 'of the site\n');
    await symlink(path.join(work, 'secret.txt.gz'), path.join(site, 'plain.txt.gz'));
    await symlink(path.join(work, 'secret.txt'), path.join(site, 'out.txt'));
    await symlink('index.html', path.join(site, 'in.html'));
    await symlink(work, path.join(site, 'up'));
    await mkdir(path.join(site, 'folder'));
    execFileSync('mkfifo', [path.join(site, 'pipe.txt')]);
    url = await start(site);
    quiet = await start(siteDir);
    left = [hold(quiet), hold(quiet, 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n')];
    await Promise.all(left.map((h) => h.connected));
});
after(async () => {
    for (const child of servers)
        if (child.exitCode === null) {
            child.kill();
            await new Promise((resolve) => child.once('exit', resolve));
        }
    await rm(work, { recursive: true, force: true });
});

test('only the folder\'s own regular files, with the headers of _headers', async () => {
    const { everywhere, paths } = await staticHostHeaders(siteDir);
    for (const [at, expected] of Object.entries(paths)) {
        const { status, headers, body } = await get(url, at, { 'Accept-Encoding': 'identity' });
        assert.equal(status, 200, at);
        for (const [name, value] of Object.entries(expected))
            assert.equal(headers[name], value, `${at}: ${name}`);
        assert.ok(body.equals(await readFile(path.join(site, at === '/' ? 'index.html' : at))), at);
    }
    // [address, the file it is, or null when the server has none there]
    for (const [at, file] of [['/index.html', 'index.html'],
                              ['/plain.txt', 'plain.txt'],
                              ['/out.txt', null], ['/in.html', null], ['/up', null], ['/up/secret.txt', null],
                              ['/folder', null], ['/pipe.txt', null], ['/_headers', null],
                              ['/../secret.txt', null], ['/%2e%2e/secret.txt', null],
                              ['/missing.html', null]]) {
        const { status, headers, body } = await get(url, at, { 'Accept-Encoding': 'gzip' }, 2000);
        if (file === null) {
            assert.equal(status, 404, at);
            for (const [name, value] of Object.entries(everywhere))
                assert.equal(headers[name], value, `${at}: ${name}`);
            assert.doesNotMatch(body.toString(), /not of the site/, at);
        } else {
            assert.equal(status, 200, at);
            const coding = headers['content-encoding'];
            assert.ok(body.equals(await readFile(path.join(site, file + (coding ? '.gz' : '')))), at);
            assert.equal(coding === 'gzip', file === 'index.html', `${at}: ${coding}`);
        }
    }
});

test('the copy of the coding a client weighs most, and none it refuses', async () => {
    // [Accept-Encoding, the coding sent]
    for (const [accepted, coding] of [[undefined, undefined], ['identity', undefined],
                                      ['br, gzip', 'br'], ['gzip, br', 'br'], ['gzip', 'gzip'],
                                      ['gzip, br;q=0', 'gzip'], ['br;q=0', undefined],
                                      ['br;q=0, gzip;q=0', undefined], ['br ; q=0.0, gzip', 'gzip'],
                                      ['gzip;q=0.5, br;q=0.4', 'gzip'], ['br;q=0.001', 'br'],
                                      ['*', 'br'], ['br;q=0, *', 'gzip'], ['*;q=0', undefined],
                                      ['BR;Q=1', 'br'], ['br;q=2, gzip;q=0.1', 'gzip'],
                                      ['br;q=x', undefined]]) {
        const { headers, body } = await get(url, '/', accepted === undefined ? {} : { 'Accept-Encoding': accepted });
        assert.equal(headers['content-encoding'], coding, accepted);
        assert.match(headers.vary ?? '', /Accept-Encoding/, accepted);
        const suffix = { br: '.br', gzip: '.gz' }[coding] ?? '';
        assert.ok(body.equals(await readFile(path.join(site, `index.html${suffix}`))), accepted);
    }
});

test('a request is answered within a second while 1,100 idle or slow connections are open', async () => {
    // One after another, as a server takes them: a connection the system has made but the server
    // has not taken yet is no file of the server's.
    const held = [];
    try {
        for (let i = 0; i < 1100; i++) {
            held.push(hold(url, i % 2 ? '' : 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n'));
            await held[i].connected;
        }
        const asked = performance.now();
        const { status, body } = await get(url, '/', { 'Accept-Encoding': 'identity' }, 1000);
        const open = held.filter((h) => h.open).length;
        console.log(`# answered in ${(performance.now() - asked).toFixed(1)} ms, ` +
                    `${open} of the 1,100 connections open`);
        assert.equal(status, 200);
        assert.ok(body.equals(await readFile(path.join(site, 'index.html'))));
        assert.ok(open > 550, 'the idle connections were closed before the request was made');
    } finally {
        for (const h of held)
            h.socket.destroy();
    }
});

test('the page prices a board as the server serves it', async () => {
    const browser = await launch();
    try {
        const page = await (await browser.newContext({ locale: 'ru-RU' })).newPage();
        await page.goto(url);
        await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
        await user(page).click('#ButtonOK');
        assert.equal(await page.locator('#EditPrice').inputValue(), starting.price);
    } finally {
        await browser.close();
    }
});

test('a connection that sends no request, or never ends its head, is closed', async () => {
    await until(() => left.every((h) => !h.open), 'the server to close both', 30000);
});

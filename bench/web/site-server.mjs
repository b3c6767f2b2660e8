// The site, and the yardstick beside it in a copy, served from one local origin as a static host
// serves them: each file's brotli copy where the browser takes it, with the headers of the site's
// _headers (but the site's policy for the yardstick). The yardstick (bench/web/yardstick.html) comes with the site's web font by its plain
// name, and as yardstick-nofont.html without its font (its @font-face left out).

import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile, readdir, rm, stat, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.SIGNCALC_SITE ?? path.resolve(here, '../../build-web/site');

const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8',
                '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
                '.png': 'image/png', '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8' };

// The site's file by its plain name ("tahoma.woff2" is "tahoma.0123456789ab.woff2").
async function named(name) {
    const [stem, ext] = [name.slice(0, name.lastIndexOf('.')), name.slice(name.lastIndexOf('.'))];
    const found = (await readdir(siteDir)).find((f) =>
        new RegExp(`^${stem}\\.[0-9a-f]{12}\\${ext}$`).test(f));
    if (!found)
        throw new Error(`no ${name} in ${siteDir}: build the site first (script/web)`);
    return found;
}

// The headers of a static host's _headers file, by path ("/*" for every file).
function readHeaders(text) {
    const rules = {};
    let current = null;
    for (const line of text.split('\n')) {
        if (line.startsWith('/'))
            current = rules[line.trim()] ??= [];
        else if (line.trim() && current) {
            const at = line.indexOf(':');
            current.push([line.slice(0, at).trim(), line.slice(at + 1).trim()]);
        }
    }
    return rules;
}

// The folder served: the site, and the yardstick beside it in its two forms, each with its
// brotli copy as the site's files have theirs.
export async function stage() {
    const dir = await mkdtemp(path.join(os.tmpdir(), 'signcalc-audit-'));
    execFileSync('cp', ['-a', `${siteDir}/.`, dir]);
    const yardstick = await readFile(path.join(here, 'yardstick.html'), 'utf8');
    const face = /@font-face\s*\{[^}]*\}\s*/;
    if (!face.test(yardstick))
        throw new Error('the yardstick has no @font-face to leave out');
    const files = { 'yardstick.html': yardstick, 'yardstick-nofont.html': yardstick.replace(face, '') };
    for (const [name, text] of Object.entries(files)) {
        await writeFile(path.join(dir, name), text);
        await writeFile(path.join(dir, name + '.br'), brotliCompressSync(Buffer.from(text)));
    }
    await copyFile(path.join(siteDir, await named('tahoma.woff2')), path.join(dir, 'tahoma.woff2'));
    return dir;
}

async function serveDir(dir) {
    const rules = readHeaders(await readFile(path.join(dir, '_headers'), 'utf8'));
    const server = createServer(async (request, response) => {
        const { pathname } = new URL(request.url, 'http://127.0.0.1');
        const name = pathname === '/' ? 'index.html' : pathname.slice(1);
        const file = path.join(dir, name);
        if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name) || name === '_headers' ||
            !(await stat(file).catch(() => null))?.isFile()) {
            response.writeHead(404).end();
            return;
        }
        const headers = Object.fromEntries([...(rules['/*'] ?? []), ...(rules[pathname] ?? [])]);
        // The yardstick is a page of its own, not the site's: the site's policy, which allows
        // only the page's own inline style by its digest, would leave it unstyled.
        if (name.startsWith('yardstick'))
            delete headers['Content-Security-Policy'];
        headers['Content-Type'] ??= types[path.extname(name)] ?? 'application/octet-stream';
        let body;
        if (/\bbr\b/.test(request.headers['accept-encoding'] ?? '') &&
            (await stat(file + '.br').catch(() => null))) {
            body = await readFile(file + '.br');
            headers['Content-Encoding'] = 'br';
        } else {
            body = await readFile(file);
        }
        response.writeHead(200, { ...headers, 'Content-Length': body.length });
        response.end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { url: `http://127.0.0.1:${server.address().port}/`,
             close: () => new Promise((resolve) => server.close(resolve)) };
}

// The staged folder served; close() ends the server and removes the folder.
export async function serveSite() {
    const dir = await stage();
    const server = await serveDir(dir);
    return { url: server.url, dir,
             close: async () => {
                 await server.close();
                 await rm(dir, { recursive: true, force: true });
             } };
}

// The build settings a deployer gives the page, checked as CMake configures the build: a value
// that would say what he did not mean is refused or warned about, with the reason; a sound one is
// taken as it was meant. Each case configures a tree of its own, as a deployer's first cmake run.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const cmake = process.env.SIGNCALC_CMAKE ?? 'cmake';
const toolchain = process.env.SIGNCALC_TOOLCHAIN ??
    '/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake';

let work;
before(async () => { work = await mkdtemp(path.join(tmpdir(), 'signcalc-settings-')); });
after(async () => { await rm(work, { recursive: true, force: true }); });

let trees = 0;
// The web build configured with `setting` = `value`: its status, what CMake said, and its tree.
function configure(setting, value) {
    const tree = path.join(work, String(trees++));
    const run = spawn(cmake, ['-S', root, '-B', tree, '-G', 'Ninja', `-DCMAKE_TOOLCHAIN_FILE=${toolchain}`,
                              '-DSIGNCALC_BACKEND=web', '-DSIGNCALC_TESTS=OFF', `-D${setting}=${value}`],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
    let said = '';
    run.stderr.on('data', (d) => { said += d; });
    return new Promise((resolve) => run.on('close', (status) => resolve({ status, said, tree })));
}

// Each of `cases` configured, four at a time, in the order given.
async function configureEach(setting, cases) {
    const results = [];
    for (let at = 0; at < cases.length; at += 4)
        results.push(...await Promise.all(cases.slice(at, at + 4).map(([v]) => configure(setting, v))));
    return results;
}

const ancestorsOf = async (tree) =>
    /set\(FRAME_ANCESTORS "([^"]*)"\)/.exec(
        await readFile(path.join(tree, 'widgets/web/site/site-settings.cmake'), 'utf8'))[1];

// [value, what the policy says, or null when refused, and the reason CMake must give]
const frameAncestors = [
    ['self', "'self'", null],
    ["'self' https://www.shop.ru", "'self' https://www.shop.ru", null],
    ['none', "'none'", null],
    ['https://*.shop.ru:8443 shop.ru/calc/', 'https://*.shop.ru:8443 shop.ru/calc/', null],
    ['self;script-src https://evil', null, /a ';' ends the policy's frame-ancestors/],
    ['self, https://evil', null, /a ',' in the header ends the policy/],
    ['self "https://evil"', null, /'"' is in no source of a policy/],
    ['*', '*', /\* lets any site show the page in a frame/],
    ['self https:', "'self' https:", /https: lets any site show the page in a frame/],
    ['https://*', 'https://*', /https:\/\/\* lets any site show the page in a frame/],
    ['self data:', null, /data: names no site/],
    ['blob:', null, /blob: names no site/],
    ['none https://www.shop.ru', null, /none lets no site frame the page, and beside other sources/],
    ['self none', null, /beside other sources browsers ignore it/],
    ['https://www.shop.ru:x', null, /https:\/\/www\.shop\.ru:x is not a source of a policy/],
    ['', null, /is empty/],
];

// [value, the address the links open, or null when refused, and the reason CMake must give]
const shopAddress = [
    ['https://www.shop.ru', 'https://www.shop.ru', null],
    ['https://www.shop.ru:8443/signs/', 'https://www.shop.ru:8443/signs', null],
    ['http://www.shop.ru', 'http://www.shop.ru',
     /plain http:\/\/: the metal frames' link downloads a program from it/],
    ['ftp://www.shop.ru', null, /must be an http\(s\) address/],
    ['https://www.shop.ru;x', null, /must be an http\(s\) address/],
];

// Each setting's cases: what CMake said of its value, and what the build took from it.
const settings = {
    SIGNCALC_FRAME_ANCESTORS: [frameAncestors, ancestorsOf],
    SIGNCALC_SHOP_ADDRESS: [shopAddress, async (tree) => /kShopAddress\[\] = u"([^"]*)"/
        .exec(await readFile(path.join(tree, 'window/ShopAddress.h'), 'utf8'))?.[1]],
};

for (const [setting, [cases, taken]] of Object.entries(settings)) {
    test(`${setting}: refused, warned about with the reason, or taken as meant, at configure time`,
         async () => {
        const results = await configureEach(setting, cases);
        for (const [[value, meant, reason], { status, said, tree }] of cases.map((c, i) => [c, results[i]])) {
            const flat = said.replace(/\s+/g, ' ');
            if (meant === null) {
                assert.notEqual(status, 0, `${value}: configured`);
                assert.match(flat, new RegExp(`CMake Error .*${setting}`), value);
            } else {
                assert.equal(status, 0, `${value}: ${said}`);
                assert.equal(new RegExp(`CMake Warning .*${setting}`).test(flat), reason !== null,
                             `${value}: ${said}`);
                assert.equal(await taken(tree), meant, value);
            }
            if (reason)
                assert.match(flat, reason, value);
        }
    });
}

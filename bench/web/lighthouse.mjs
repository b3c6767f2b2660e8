// The page-quality audit of the page against the yardstick: Lighthouse (bench/web/node_modules,
// locked in bench/web/package-lock.json) in Debian's Chromium, headless.
//
// node --import ./bench/web/register-guard.mjs bench/web/lighthouse.mjs [RUNS]
//
// The site and, beside it in a copy, the yardstick (bench/web/yardstick.html) with the site's web
// font by its plain name, and the same yardstick without its font (its @font-face left out), are
// served from one local origin as a static host serves them: each file's brotli copy where the
// browser takes it, with the headers of the site's _headers. In each of four settings (a phone and
// a desktop, each with Lighthouse's simulated slow network and processor and with the same
// applied to the browser itself), the three pages take turns, who goes first changing from run to
// run, RUNS times each (5 unless given), each run in a fresh Chromium. Prints the medians of the
// first and the largest contentful paint, their ratios to the yardstick without its font, and the
// page's four category scores on the phone.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { createRequire } from 'node:module';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import { serveSite } from './site-server.mjs';

const runs = Number(process.argv[2] ?? 5);

function chromiumOnPath() {
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        try {
            execFileSync('test', ['-x', path.join(dir, 'chromium')]);
            return path.join(dir, 'chromium');
        } catch {}
    }
    throw new Error('no chromium on PATH (script/bootstrap browser installs Debian\'s)');
}

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const settings = [
    { name: 'phone, simulated throttling', key: 'mobile-simulated', config: undefined,
      throttlingMethod: 'simulate' },
    { name: 'phone, applied throttling', key: 'mobile-applied', config: undefined,
      throttlingMethod: 'devtools' },
    { name: 'desktop, simulated throttling', key: 'desktop-simulated', config: desktopConfig,
      throttlingMethod: 'simulate' },
    { name: 'desktop, applied throttling', key: 'desktop-applied', config: desktopConfig,
      throttlingMethod: 'devtools' },
];

async function audit(chromePath, url, setting, withScores) {
    const flags = ['--headless=new', '--disable-background-networking', '--disable-component-update',
                   '--disable-sync', '--no-first-run', '--no-default-browser-check',
                   '--disable-default-apps', '--disable-breakpad'];
    if (process.getuid?.() === 0)
        flags.push('--no-sandbox'); // Chromium runs no sandbox as root
    const chrome = await chromeLauncher.launch({ chromePath, chromeFlags: flags, logLevel: 'silent' });
    try {
        const result = await lighthouse(url, {
            port: chrome.port, logLevel: 'error', output: 'json',
            onlyCategories: withScores ? categories : ['performance'],
            throttlingMethod: setting.throttlingMethod,
        }, setting.config);
        const { audits, categories: scored } = result.lhr;
        if (result.lhr.runtimeError)
            throw new Error(`${url}: ${result.lhr.runtimeError.message}`);
        return {
            fcp: audits['first-contentful-paint'].numericValue,
            lcp: audits['largest-contentful-paint'].numericValue,
            scores: Object.fromEntries(Object.entries(scored).map(([k, c]) => [k, c.score])),
            lcpElement: audits['largest-contentful-paint-element']?.details?.items?.[0]?.items?.[0]
                ?.node?.snippet,
        };
    } finally {
        await chrome.kill();
    }
}

const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = await serveSite();
const chromePath = chromiumOnPath();
const pages = { page: server.url, nofont: server.url + 'yardstick-nofont.html',
                font: server.url + 'yardstick.html' };
const results = {};
try {
    for (const setting of settings) {
        results[setting.key] = { page: [], nofont: [], font: [] };
        for (let run = 0; run < runs; ++run) {
            const names = Object.keys(pages);
            const order = names.map((_, i) => names[(i + run) % names.length]);
            for (const name of order)
                results[setting.key][name].push(
                    await audit(chromePath, pages[name], setting, name === 'page'));
        }
    }
} finally {
    await server.close();
}

const version = execFileSync(chromePath, ['--version'], { encoding: 'utf8' }).trim();
const { version: lhVersion } = createRequire(import.meta.url)('lighthouse/package.json');
console.log(`Lighthouse ${lhVersion}, ${version}, headless; ${runs} runs of each page, taking ` +
            'turns; medians:');
console.log('| setting | | the page | the yardstick without its font | the yardstick with it | ' +
            'ratio to the yardstick without its font | goal |');
console.log('| --- | --- | ---: | ---: | ---: | ---: | --- |');
const goals = { 'mobile-simulated': 1.0, 'mobile-applied': 1.05 };
for (const setting of settings) {
    const r = results[setting.key];
    for (const [key, what] of [['fcp', 'first contentful paint'], ['lcp', 'largest contentful paint']]) {
        const [p, n, f] = ['page', 'nofont', 'font'].map((name) => median(r[name].map((x) => x[key])));
        const goal = goals[setting.key];
        console.log(`| ${setting.name} | ${what} | ${Math.round(p)} ms | ${Math.round(n)} ms | ` +
                    `${Math.round(f)} ms | ${(p / n).toFixed(2)} × | ${goal ? `≤ ${goal.toFixed(2)} ×` : ''} |`);
    }
}
console.log('\nThe page\'s scores (the lowest of its runs) and its largest contentful paint\'s element:');
console.log('| setting | performance | accessibility | best practices | SEO | largest element |');
console.log('| --- | ---: | ---: | ---: | ---: | --- |');
for (const setting of settings) {
    const page = results[setting.key].page;
    const low = (c) => Math.round(100 * Math.min(...page.map((x) => x.scores[c] ?? NaN)));
    console.log(`| ${setting.name} | ${categories.map(low).join(' | ')} | ` +
                `\`${page[0].lcpElement ?? '?'}\` |`);
}

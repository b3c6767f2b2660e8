// The web font cut to the form's characters draws the form as the whole font does: the panel's
// pixels the same in every state in the table below, at rest and priced, with every kind,
// material and face, sizes typed as the guard keeps them (hexadecimal, a sign, blanks), each
// production note, on a plain and on a dense screen, with Chromium's font hinting on and off.

import assert from 'node:assert/strict';
import path from 'node:path';
import { after, test } from 'node:test';
import { launch, serve, siteDir, siteName, user } from './harness.mjs';

// The whole font, as the build compressed it beside the cut one.
const whole = path.join(siteDir, '..', 'widgets/web/site/whole/tahoma.woff2');

// What the panel shows when its picture is taken: null is the form at rest.
const states = [
    null,
    { width: '300', height: '200', material: 0, kind: 0 },
    { width: '$AbC', height: '450', material: 1, kind: 1 },
    { width: ' -12', height: '0x1F', material: 2, kind: 2, reflective: true },
    { width: '0x1E', height: 'x12d', material: 3, kind: 0, reflective: true },
    { width: '+600', height: '$fF', material: 4, kind: 1 },
    { width: '601', height: '49', material: 4, kind: 2 }, // a complaint: the old result stays
    { width: '9999', height: '0600', material: 0, kind: 2 },
];

const servers = [];
after(async () => { await Promise.all(servers.map((s) => s.close())); });

// The panel's pictures in each state, with the site's font file answered by `font`.
async function pictures(browser, font, deviceScaleFactor) {
    const server = await serve(siteDir, { ['/' + siteName('tahoma.woff2')]: font });
    servers.push(server);
    const page = await browser.newPage({ deviceScaleFactor, locale: 'ru-RU' });
    await page.goto(server.url);
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    const shots = [];
    for (const order of states) {
        if (order) {
            await user(page).price(order);
            if (await page.locator('#MessageBox[open]').count())
                await page.keyboard.press('Escape');
        }
        await page.evaluate(() => document.fonts.ready);
        assert.equal(await page.evaluate(() =>
            [...document.fonts].find((f) => f.family.includes('Tahoma web'))?.status), 'loaded');
        shots.push(await page.locator('#Form1').screenshot());
    }
    await page.close();
    return shots;
}

for (const hinting of [false, true])
    for (const scale of [1, 2])
        test(`the cut font's panel is the whole font's, pixel for pixel (screen density ${scale}, ` +
             `hinting ${hinting ? 'on' : 'off'})`, async () => {
            const browser = await launch({ hinting });
            try {
                const cut = await pictures(browser, path.join(siteDir, siteName('tahoma.woff2')),
                                           scale);
                const full = await pictures(browser, whole, scale);
                states.forEach((state, i) =>
                    assert.ok(cut[i].equals(full[i]),
                              `the panel differs in ${JSON.stringify(state ?? 'the form at rest')}`));
            } finally {
                await browser.close();
            }
        });

// What a page-quality audit asks of the page beyond its speed: a description of its own, in the
// page's language, for search results and shared links; and text that shows while the web font is
// still on its way, in the browser's own font, rather than hidden until the font comes.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { siteName, startSession } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

test('the captions show before the web font has come', async () => {
    const { page, context } = await session.open({
        waitUntil: 'domcontentloaded', // the page's load waits for the font
        // The font is asked for, and never comes.
        beforeLoad: (context) => context.route(session.url + siteName('tahoma.woff2'), () => {}),
    });
    assert.equal(await page.evaluate(() =>
        [...document.fonts].find((f) => /Tahoma web/.test(f.family))?.status), 'loading');
    // The button as shown, and with its caption made transparent: the same picture when the
    // caption was not drawn. (Taken through the browser's own protocol: playwright's pictures
    // wait for the fonts.)
    const cdp = await context.newCDPSession(page);
    const clip = { ...(await page.locator('#ButtonOK').boundingBox()), scale: 1 };
    const picture = async () =>
        (await cdp.send('Page.captureScreenshot', { format: 'png', clip })).data;
    const shown = await picture();
    await page.locator('#ButtonOK').evaluate((b) => { b.style.color = 'transparent'; });
    const blank = await picture();
    assert.notEqual(shown, blank, 'the button\'s caption is hidden while the font loads');
    await context.close();
});

test('the page describes itself in Russian', async () => {
    const { page, context } = await session.open();
    const description = await page.locator('meta[name="description"]').getAttribute('content');
    assert.equal(await page.locator('html').getAttribute('lang'), 'ru');
    assert.match(description, /^[А-ЯЁ][а-яёА-ЯЁ ,.:;()—-]{40,}$/, 'not a Russian sentence');
    assert.notEqual(description, await page.title());
    await context.close();
});

// Photographs the page for the README in headless Chromium: the window (caption and panel) after
// Calculate has priced the starting order, and beside it a 375 px phone's whole screen, priced
// (phone.png) and with the complaint box open (phone-message.png).
// node tests/web/screenshot.mjs [OUT.png]

import path from 'node:path';
import { startSession, user } from './harness.mjs';

const out = process.argv[2] ?? 'docs/web.png';
const beside = (name) => path.join(path.dirname(out), name);
const session = await startSession();
try {
    const { page } = await session.open({ viewport: { width: 480, height: 420 } });
    await page.evaluate(() => document.fonts.ready);
    await user(page).click('#ButtonOK');
    await page.mouse.move(0, 0);
    const boxes = await Promise.all(['#Form1Caption', '#Form1'].map(
        (s) => page.locator(s).boundingBox()));
    const margin = 12;
    const x = Math.min(...boxes.map((b) => b.x)) - margin;
    const y = Math.min(...boxes.map((b) => b.y)) - margin;
    const right = Math.max(...boxes.map((b) => b.x + b.width)) + margin;
    const bottom = Math.max(...boxes.map((b) => b.y + b.height)) + margin;
    await page.screenshot({ path: out, clip: { x, y, width: right - x, height: bottom - y } });
    console.log(`wrote ${out}`);

    const { page: phone } = await session.open({
        viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await phone.evaluate(() => document.fonts.ready);
    const tap = async (selector) => {
        const b = await phone.locator(selector).boundingBox();
        await phone.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
    };
    await tap('#ButtonOK');
    await phone.locator('#EditPrice').evaluate((e) => e.value || Promise.reject(new Error('unpriced')));
    await phone.screenshot({ path: beside('phone.png') });
    console.log(`wrote ${beside('phone.png')}`);
    await tap('#EditWidth');
    await phone.keyboard.press('Control+A');
    await phone.keyboard.press('Delete');
    await tap('#ButtonOK');
    await phone.waitForSelector('#MessageBox[open]');
    await phone.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await phone.screenshot({ path: beside('phone-message.png') });
    console.log(`wrote ${beside('phone-message.png')}`);
} finally {
    await session.close();
}

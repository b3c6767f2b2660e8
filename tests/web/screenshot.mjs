// Photographs the page for the README: the window (caption and panel) in headless Chromium,
// after Calculate has priced the starting order. node tests/web/screenshot.mjs [OUT.png]

import { startSession, user } from './harness.mjs';

const out = process.argv[2] ?? 'docs/web.png';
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
} finally {
    await session.close();
}

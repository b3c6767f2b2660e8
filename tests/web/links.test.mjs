// The four link labels: a press of any mouse button, a tap, Enter once Tab has reached it, or a
// screen reader's activation opens exactly its address once in a new page (caught here, so
// nothing leaves the machine), shows no context menu and leaves the kind of board as it was;
// under the mouse each looks like a link, and only the one under it.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { forThePage } from './cases.mjs';
import { shopAddress, startSession, until } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// Each link label with the path its press opens after the shop's address.
const links = forThePage('link').map((row) => row.fields);

// Records, in the page, every window.open call and every context menu event; whether the page
// refused the menu is read once the event has gone through all its listeners.
function recordOpens(context) {
    return context.addInitScript(() => {
        window.__opens = [];
        window.__menus = [];
        const open = window.open;
        window.open = function (...args) {
            window.__opens.push(args);
            return open.apply(this, args);
        };
        addEventListener('contextmenu', (e) => window.__menus.push(e), true);
    });
}

const centre = async (page, selector) => {
    const box = await page.locator(selector).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
};

test('each mouse button on a link opens its address once in a new page', async () => {
    const { page, context, opened, caught } = await session.open();
    await recordOpens(context);
    await page.reload();
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    for (const [label, path] of links) {
        for (const button of ['left', 'middle', 'right']) {
            const what = `${label}, ${button} button`;
            const [x, y] = await centre(page, `#${label}`);
            await page.mouse.move(x, y);
            const newPage = context.waitForEvent('page', { timeout: 5000 });
            await page.mouse.down({ button });
            // The press alone opens it, before the button is let go.
            assert.deepEqual(await page.evaluate(() => window.__opens.splice(0)),
                             [[shopAddress + path, '_blank', 'noopener,noreferrer']], what);
            const other = await newPage;
            await page.mouse.up({ button });
            assert.deepEqual(await page.evaluate(() => window.__opens.splice(0)), [],
                             `${what}: opened again on release`);
            // The right button raises the browser's context menu event, which the page refuses.
            assert.deepEqual(
                await page.evaluate(() => window.__menus.splice(0).map((e) => e.defaultPrevented)),
                button === 'right' ? [true] : [], `${what}: context menu events, refused or not`);
            await other.close();
        }
    }
    await until(() => caught.length >= 3 * links.length, 'the new pages\' requests');
    assert.equal(opened.length, 3 * links.length, 'pages opened');
    // What the new pages asked for, in order: each address once, caught before the network.
    assert.deepEqual(caught, links.flatMap(([, path]) => Array(3).fill(shopAddress + path)));
    assert.equal(await page.locator('#RadioButton1').isChecked(), true, 'a press changed the kind');
    assert.equal(await page.locator('dialog[open]').count(), 0);
    await context.close();
});

test('Enter on a link Tab has reached opens its address once, and so does a click no press began',
     async () => {
    const { page, context, opened, caught } = await session.open();
    await recordOpens(context);
    await page.reload();
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    await page.locator('#Memo').focus();
    const expected = [];
    for (const [label, path] of links) {
        // Tab from the description box: the kind, then the links in turn.
        while (await page.evaluate(() => document.activeElement.id) !== label) {
            await page.keyboard.press('Tab');
            assert.ok(await page.evaluate(() => document.activeElement.closest('#Form1')),
                      `Tab left the form before ${label}`);
        }
        let newPage = context.waitForEvent('page', { timeout: 5000 });
        await page.keyboard.press('Enter');
        (await newPage).close();
        // What a screen reader's activation may send: a click alone, no press before it.
        newPage = context.waitForEvent('page', { timeout: 5000 });
        await page.locator(`#${label}`).evaluate((el) => el.click());
        (await newPage).close();
        assert.deepEqual(await page.evaluate(() => window.__opens.splice(0).map((a) => a[0])),
                         [shopAddress + path, shopAddress + path], label);
        expected.push(shopAddress + path, shopAddress + path);
        assert.equal(await page.evaluate(() => document.activeElement.id), label, 'the focus moved');
    }
    // Space, a held Enter's repeats and a click a press began open nothing more.
    await page.keyboard.press('Space');
    await page.keyboard.down('Enter');
    await page.keyboard.down('Enter'); // a repeat
    await page.keyboard.up('Enter');
    await until(() => opened.length >= expected.length + 1, 'the held Enter\'s page');
    const [label] = links.at(-1);
    const newPage = context.waitForEvent('page', { timeout: 5000 });
    await page.locator(`#${label}`).click();
    (await newPage).close();
    assert.equal(await page.evaluate(() => window.__opens.splice(0).length), 2,
                 'Space, the held Enter and the click opened this many');
    await until(() => caught.length >= expected.length + 2, 'the new pages\' requests');
    assert.equal(opened.length, expected.length + 2, 'pages opened');
    assert.deepEqual(caught.slice(0, expected.length), expected);
    assert.equal(await page.locator('#RadioButton1').isChecked(), true, 'a link changed the kind');
    await context.close();
});

test('a tap on a touch screen opens the address too', async () => {
    const context = await session.browser.newContext({ hasTouch: true, isMobile: true,
                                                       viewport: { width: 400, height: 700 } });
    const caught = [];
    await context.route((url) => !url.href.startsWith(session.url), (route) => {
        caught.push(route.request().url());
        return route.fulfill({ status: 200, contentType: 'text/plain', body: 'caught' });
    });
    await recordOpens(context);
    const page = await context.newPage();
    await page.goto(session.url);
    await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
    const newPage = context.waitForEvent('page', { timeout: 5000 });
    const [tapped, tappedPath] = links[2];
    await page.touchscreen.tap(...await centre(page, `#${tapped}`));
    await newPage;
    assert.deepEqual(await page.evaluate(() => window.__opens.length), 1, 'opens');
    await until(() => caught.length >= 1, 'the new page\'s request');
    assert.deepEqual(caught, [shopAddress + tappedPath]);
    assert.equal(await page.locator('#RadioButton3').isChecked(), false);
    await context.close();
});

test('only the link under the mouse looks like one', async () => {
    const { page, context } = await session.open();
    const look = (label) => page.locator(`#${label}`).evaluate((el) => {
        const s = getComputedStyle(el);
        return { color: s.color, underline: s.textDecorationLine.includes('underline'),
                 cursor: s.cursor };
    });
    const windowText = await page.locator('#Form1').evaluate((f) => getComputedStyle(f).color);
    for (const [label] of links)
        assert.deepEqual(await look(label), { color: windowText, underline: false,
                                              cursor: (await look(label)).cursor }, label);
    await page.mouse.move(300, 170); // over no link
    let previous = null;
    for (const [label] of links) {
        await page.mouse.move(...await centre(page, `#${label}`));
        const now = await look(label);
        assert.deepEqual({ color: now.color, underline: now.underline },
                         { color: 'rgb(0, 0, 255)', underline: true }, label);
        assert.ok(['auto', 'default'].includes(now.cursor), `${label}: a ${now.cursor} pointer`);
        if (previous) {
            const then = await look(previous);
            assert.deepEqual({ color: then.color, underline: then.underline },
                             { color: 'rgb(0, 0, 0)', underline: false }, previous);
        }
        previous = label;
    }
    await page.mouse.move(300, 170);
    assert.equal((await look(previous)).underline, false);
    await context.close();
});

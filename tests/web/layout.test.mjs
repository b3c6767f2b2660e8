// Every control where the window's layout puts it, at zoom 1 and on a denser screen, and the
// whole panel scaled to fit a narrow screen or to fill a phone's, there with its rows spread for
// a finger; no caption cut.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { rows } from './cases.mjs';
import { siteName, startSession, user } from './harness.mjs';

// Left, top, width, height in the parent control's area, the parent, and the caption.
const layout = Object.fromEntries(rows('layout').map(({ fields: [name, parent, ...rest] }) =>
    [name, [...rest.slice(0, 4).map(Number), parent, rest[4]]]));
const isLabel = (name) => /^Label\d$/.test(name);
// The edits' caption labels: their captions and widths.
const editLabels = Object.fromEntries(rows('caption').map(({ fields: [edit, caption, width] }) =>
    [edit, [caption, Number(width)]]));
// The window's caption and client area.
const [form] = rows('form');
const [formCaption, formWidth, formHeight] = [form.fields[0], Number(form.fields[1]),
                                              Number(form.fields[2])];

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// Every box, relative to its parent control's box, in CSS pixels; and where each caption's text
// is drawn, so that one cut short or broken onto a second line shows.
async function measure(page) {
    return page.evaluate(({ names, edits }) => {
        const box = (el) => {
            const r = el.getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
        };
        const textOf = (el) => { // the caption's own text, without the box or button beside it
            const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
            const rects = [];
            for (let node; (node = walker.nextNode());) {
                if (!node.data.trim())
                    continue;
                const range = document.createRange();
                range.selectNodeContents(node);
                rects.push(...range.getClientRects());
            }
            const left = Math.min(...rects.map((r) => r.left));
            const top = Math.min(...rects.map((r) => r.top));
            return { x: left, y: top,
                     width: Math.max(...rects.map((r) => r.right)) - left,
                     height: Math.max(...rects.map((r) => r.bottom)) - top,
                     lines: new Set(rects.map((r) => Math.round(r.top))).size };
        };
        const out = { viewport: { width: innerWidth, height: innerHeight } };
        for (const name of [...names, 'Form1', 'Form1Caption']) {
            const el = document.getElementById(name);
            out[name] = el && { ...box(el), text: el.textContent };
        }
        for (const name of names.filter((n) => /^Label|^CBCO$|^ButtonOK$/.test(n)))
            out[name].drawn = textOf(document.getElementById(name));
        out.items = [...document.querySelectorAll('#RGMaterial label')].map((l) => ({
            ...box(l), drawn: textOf(l), text: l.textContent,
        }));
        out.editLabels = {};
        for (const edit of edits) {
            const label = document.querySelector(`label[for="${edit}"]`);
            out.editLabels[edit] = label && { ...box(label), drawn: textOf(label),
                                             text: label.textContent };
        }
        return out;
    }, { names: Object.keys(layout), edits: Object.keys(editLabels) });
}

const near = (actual, expected, what, slack = 0.05) =>
    assert.ok(Math.abs(actual - expected) <= slack, `${what}: ${actual}, expected ${expected}`);

// The text drawn inside its element's box, on one line; or, where the box may not be wide enough
// for it and lets it run on, across to the panel's edge.
function fits(drawn, box, what, across = box) {
    assert.equal(drawn.lines, 1, `${what} is broken onto ${drawn.lines} lines`);
    assert.ok(drawn.x >= box.x - 0.5 && drawn.x + drawn.width <= across.x + across.width + 0.5,
              `${what}: text ${drawn.x}+${drawn.width} outside ${box.x}+${across.width}`);
    assert.ok(drawn.y >= box.y - 1 && drawn.y + drawn.height <= box.y + box.height + 1,
              `${what}: text ${drawn.y}+${drawn.height} outside ${box.y}+${box.height}`);
}

// In another font than the layout's, a label's width is its caption's: only its place and height
// are the layout's, and its caption must be whole. `scale` across, and `down` (the same unless
// given).
function checkLayout(m, scale, { ownFont = true, down = scale } = {}) {
    const s = (v) => v * scale;
    const d = (v) => v * down;
    const slack = scale === 1 && down === 1 ? 0.05 : 1;
    for (const [name, [left, top, width, height, parent, caption]] of Object.entries(layout)) {
        const el = m[name];
        assert.ok(el, `no #${name}`);
        if (caption)
            assert.equal(el.text.trim(), caption, `${name}'s caption`);
        const p = m[parent];
        // On a phone a target smaller than a finger's 24 CSS px grows to them round its place
        // (phone.test.mjs): a link's caption and a radio button's circle stay where they were.
        if (down !== scale && (isLabel(name) || /^RadioButton\d$/.test(name))) {
            const [x, y] = [el.x - p.x, el.y - p.y];
            assert.ok(x <= s(left) + slack && y <= d(top) + slack &&
                      x + el.width >= s(left + width) - slack &&
                      y + el.height >= d(top + height) - slack &&
                      el.height <= Math.max(24, d(height)) + slack &&
                      (isLabel(name) || el.width <= Math.max(24, s(width)) + slack),
                      `${name} at ${x}, ${y}, ${el.width} × ${el.height}: not round its place ` +
                      `${s(left)}, ${d(top)}, ${s(width)} × ${d(height)}`);
            continue;
        }
        near(el.x - p.x, s(left), `${name} left`, slack);
        near(el.y - p.y, d(top), `${name} top`, slack);
        near(el.height, d(height), `${name} height`, slack);
        if (isLabel(name)) { // a label may grow to fit its caption, never shrink
            if (ownFont)
                assert.ok(el.width >= s(width) - slack && el.width <= s(width + 5) + slack,
                          `${name} width ${el.width}, expected ${s(width)}`);
        } else {
            near(el.width, s(width), `${name} width`, slack);
        }
    }
    // The edits' captions: directly above, left-aligned, 3 pixels apart, 13 high, not cut.
    for (const [edit, [caption, width]] of Object.entries(editLabels)) {
        const label = m.editLabels[edit];
        assert.ok(label, `no label for #${edit}`);
        assert.equal(label.text, caption);
        near(label.x, m[edit].x, `${edit}'s label left`, slack);
        near(label.y + label.height + d(3), m[edit].y, `${edit}'s label bottom`, slack);
        near(label.height, d(13), `${edit}'s label height`, slack);
        if (ownFont)
            assert.ok(label.width >= s(width) - slack, `${edit}'s label width ${label.width}`);
        fits(label.drawn, label, `${edit}'s label`);
    }
    for (const name of ['Label1', 'Label2', 'Label3', 'Label4', 'ButtonOK'])
        fits(m[name].drawn, m[name], name);
    fits(m.CBCO.drawn, m.CBCO, 'CBCO', ownFont ? m.CBCO : m.Form1);
    // The material items, one column inside the group, in order, each caption whole.
    assert.equal(m.items.length, 5);
    const group = m.RGMaterial;
    m.items.forEach((item, i) => {
        assert.ok(item.x >= group.x && item.x + item.width <= group.x + group.width + slack &&
                  item.y >= group.y && item.y + item.height <= group.y + group.height + slack,
                  `material item ${i} outside the group`);
        if (i > 0)
            assert.ok(item.y >= m.items[i - 1].y + m.items[i - 1].height - slack,
                      `material item ${i} overlaps the one above`);
        fits(item.drawn, item, `material item ${i}`);
    });
}

for (const deviceScaleFactor of [1, 2]) {
    test(`every control sits where the layout puts it (device pixel ratio ${deviceScaleFactor})`,
         async () => {
        const { page, context } = await session.open({ deviceScaleFactor });
        const m = await measure(page);
        assert.equal(await page.evaluate(() => devicePixelRatio), deviceScaleFactor);
        near(m.Form1.width, formWidth, 'the panel\'s width');
        near(m.Form1.height, formHeight, 'the panel\'s height');
        checkLayout(m, 1);
        // The caption directly above the panel, and the panel in the middle of the page.
        assert.equal(m.Form1Caption.text.trim(), formCaption);
        assert.equal(await page.title(), formCaption);
        near(m.Form1Caption.y + m.Form1Caption.height, m.Form1.y, 'the caption\'s bottom', 1);
        near(m.Form1.x + m.Form1.width / 2, m.viewport.width / 2, 'the panel\'s centre', 1);
        const middle = (m.Form1Caption.y + m.Form1.y + m.Form1.height) / 2;
        near(middle, m.viewport.height / 2, 'the window\'s middle', m.Form1Caption.height / 2 + 1);
        await context.close();
    });
}

// A press is the control's it lands in: a radio button's or check box's press area, which takes
// in the gaps round its box, never reaches into another control's box. Every pixel of the panel is
// hit-tested as the browser hits a press there.
test('a radio button\'s or check box\'s press area reaches into no other control', async () => {
    const { page, context } = await session.open();
    const strays = await page.evaluate(() => {
        const panel = document.getElementById('Form1');
        const controls = [...panel.querySelectorAll('.control, .item')];
        const name = (el) => el.id || (el.classList.contains('item')
            ? `material item ${[...el.parentElement.children].filter((c) => c.classList.contains('item')).indexOf(el)}`
            : el.className);
        const boxes = controls.map((el) => ({ el, r: el.getBoundingClientRect() }));
        const distance = (r, x, y) => Math.hypot(Math.max(r.left - x, 0, x - r.right),
                                                 Math.max(r.top - y, 0, y - r.bottom));
        const p = panel.getBoundingClientRect();
        const found = [];
        // At whole pixels, where the mouse presses on a screen of one pixel a CSS pixel.
        for (let y = Math.ceil(p.top); y < p.bottom; ++y)
            for (let x = Math.ceil(p.left); x < p.right; ++x) {
                const target = document.elementFromPoint(x, y)?.closest('.radio, .check, .item');
                if (!target)
                    continue;
                // The innermost control whose box holds the point, half a pixel inside its edges:
                // the browser snaps each box, placed at half a pixel with the centred panel, to
                // whole pixels.
                const owner = boxes.filter(({ r }) => x > r.left + 0.5 && x < r.right - 0.5 &&
                                                       y > r.top + 0.5 && y < r.bottom - 0.5)
                    .map(({ el }) => el)
                    .find((el, _, all) => all.every((other) => other === el || !el.contains(other)));
                const at = `${x - p.left}, ${y - p.top}`;
                if (owner && owner !== target && !owner.contains(target)) {
                    found.push(`${at} in ${name(owner)} reaches ${name(target)}`);
                    continue;
                }
                // In a gap: one shared with another such box is split halfway.
                const near = boxes.find(({ el, r }) => el !== target &&
                    el.parentElement === target.parentElement && el.matches('.radio, .check') &&
                    distance(r, x, y) < distance(target.getBoundingClientRect(), x, y) - 0.5);
                if (near)
                    found.push(`${at}, nearer ${name(near.el)}, reaches ${name(target)}`);
            }
        return found;
    });
    assert.deepEqual(strays.slice(0, 10), [], `${strays.length} pixels`);
    await context.close();
});

test('on a screen narrower than the panel the whole panel scales to fit', async () => {
    const { page, context } = await session.open({ viewport: { width: 240, height: 480 } });
    const m = await measure(page);
    assert.ok(m.Form1.width <= 240 && m.Form1.width > 200, `the panel is ${m.Form1.width} wide`);
    assert.ok(m.Form1.x >= 0, 'the panel starts off screen');
    checkLayout(m, m.Form1.width / formWidth);
    near(m.Form1.height, formHeight * m.Form1.width / formWidth, 'the panel\'s height', 1);
    await context.close();
});

// Phones, as Chromium emulates them: the panel fills the width but for 8 px each side, every box
// and caption in proportion across, the text grown with it, nothing cut or scrolled off; and pinch
// zoom allowed. Down, the rows spread so that the layout's closest targets, two 17-pixel radio
// buttons one under the other, are 25 CSS px apart, each with the 24 a finger needs.
const phones = [[375, 667], [360, 800], [320, 568]];
test('on a phone the whole panel scales to fill the width, and pinch zoom stays', async (t) => {
    const { page: desk, context: deskContext } = await session.open();
    const atOne = await measure(desk);
    await deskContext.close();
    for (const [width, height] of phones) {
        await t.test(`${width} × ${height}`, async () => {
            const { page, context } = await session.open({
                viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
            const m = await measure(page);
            near(m.Form1.x, 8, 'the panel\'s left margin', 0.5);
            near(m.Form1.width, width - 16, 'the panel\'s width', 0.5);
            const scale = m.Form1.width / formWidth, down = Math.max(scale, 25 / 17);
            near(m.Form1.height, formHeight * down, 'the panel\'s height', 1);
            checkLayout(m, scale, { down });
            for (const name of ['Label1', 'Label4', 'ButtonOK', 'CBCO'])
                near(m[name].drawn.width, atOne[name].drawn.width * scale,
                     `${name}'s caption's width`, 1);
            const sides = await page.evaluate(() => {
                const all = [...document.querySelectorAll('#Form1, #Form1Caption, #Form1 *')]
                    .map((el) => el.getBoundingClientRect()).filter((r) => r.width > 0);
                return { left: Math.min(...all.map((r) => r.left)),
                         right: Math.max(...all.map((r) => r.right)),
                         scrolled: document.documentElement.scrollWidth };
            });
            assert.ok(sides.left >= 0 && sides.right <= width && sides.scrolled <= width,
                      `cut: ${JSON.stringify(sides)}`);
            // The page lets a pinch zoom it (headless Chromium makes no pinch): no upper limit
            // below 5, and no user-scalable=no, which browsers may take as forbidding it.
            const meta = Object.fromEntries(
                (await page.evaluate(() => document.querySelector('meta[name=viewport]').content))
                    .split(',').map((p) => p.trim().split('=').map((v) => v.trim().toLowerCase())));
            assert.ok(!['no', '0'].includes(meta['user-scalable']) &&
                      !(Number(meta['maximum-scale']) < 5), `pinch zoom barred: ${JSON.stringify(meta)}`);
            await context.close();
        });
    }
});

// Without Tahoma and without its web font the page falls back to the browser's sans-serif. When
// that font's "0" is not 13 pixels high, every position and size scales by its height / 13, and
// further where a caption needs more room, as in a font wider than Tahoma: no caption is cut. The fallbacks: DejaVu Sans (Debian's own, as high as Tahoma but
// wider) and Liberation Sans (fonts-liberation, Chromium's stand-in for Arial, 12 pixels high).
for (const [font, zeroHeight] of [['DejaVu Sans', 13], ['Liberation Sans', 12]]) {
    test(`in ${font} the layout scales by the height of its "0", and no caption is cut`,
         async () => {
        const { page, context } = await session.open({
            refuse: ['tahoma.woff2'],
            beforeLoad: async (context, page) => {
                const cdp = await context.newCDPSession(page);
                await cdp.send('Page.enable');
                await cdp.send('Page.setFontFamilies', { fontFamilies: { sansSerif: font } });
            },
        });
        const zero = await page.evaluate(async () => {
            await document.fonts.ready;
            const ctx = document.createElement('canvas').getContext('2d');
            ctx.font = '11px sans-serif';
            const m = ctx.measureText('0');
            return { height: Math.round(m.fontBoundingBoxAscent) +
                             Math.round(m.fontBoundingBoxDescent),
                     webFont: [...document.fonts].some((f) => f.status === 'loaded') };
        });
        assert.equal(zero.webFont, false, 'a web font was loaded after all');
        assert.equal(zero.height, zeroHeight, `the browser's sans-serif is not ${font}`);
        const m = await measure(page);
        const scale = m.Form1.width / formWidth;
        assert.ok(scale >= zero.height / 13 - 0.002,
                  `the panel is ${m.Form1.width} wide, less than ${formWidth} × ${zero.height} / 13`);
        near(m.Form1.height, formHeight * scale, 'the panel\'s height', 1);
        checkLayout(m, scale, { ownFont: false });
        // The kinds' captions stay inside their group box.
        for (const label of ['Label1', 'Label2', 'Label3'])
            assert.ok(m[label].x + m[label].width <= m.GroupBox1.x + m.GroupBox1.width + 0.5,
                      `${label} runs out of its group box`);
        await context.close();
    });
}

// The web font fails only while the complaint box is open: the form is laid out again in the
// fallback font once the box is closed, and the page works on.
test('a font that fails while the box is open is taken once it is closed', async () => {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const { page, context } = await session.open({
        waitUntil: 'domcontentloaded', // the page's load waits for the font
        beforeLoad: (context) => context.route(session.url + siteName('tahoma.woff2'), async (route) => {
            await released;
            await route.fulfill({ status: 404 });
        }),
    });
    const width = () => page.locator('#Form1').evaluate((f) => f.getBoundingClientRect().width);
    near(await width(), formWidth, 'the panel\'s width before the font fails');
    const act = user(page);
    await act.retype('#EditWidth', '');
    await act.click('#ButtonOK');
    await page.waitForSelector('#MessageBox[open]');
    release();
    await page.waitForFunction(() => [...document.fonts].some((f) => f.status === 'error'));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    // Chromium's sans-serif (Arial, which Liberation Sans stands in for; else DejaVu Sans) needs a
    // wider form than Tahoma (see above).
    await page.waitForFunction(() =>
        document.getElementById('Form1').getBoundingClientRect().width > 320);
    const m = await measure(page);
    checkLayout(m, m.Form1.width / formWidth, { ownFont: false });
    assert.equal(await page.locator('#EditPrice').inputValue(), '');
    await act.retype('#EditWidth', '300');
    await act.click('#ButtonOK');
    assert.equal(await page.locator('#EditPrice').inputValue(), '8800');
    await context.close();
});

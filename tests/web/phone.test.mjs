// The page on a 375 px phone, as Chromium emulates one (touch, a coarse pointer, a dense screen):
// a tap anywhere in a radio button's or check box's press area, the gaps round it included, acts
// on it while a kind's caption stays a link; the complaint box grows as the panel does; the size
// fields ask for the digits keyboard, and a hardware keyboard still types whatever the guard
// reads. On phones of several widths, what a page-quality audit measures: every text at the size
// the browser computes for it, and every target as large as a finger needs.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { applies, rows } from './cases.mjs';
import { kinds, shopAddress, startSession, until, user } from './harness.mjs';

const phone = { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true,
                hasTouch: true };
const [formWidth] = rows('form')[0].fields.slice(1, 2).map(Number);

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// The box of what a selector names, in CSS pixels.
const box = (page, selector) => page.locator(selector).evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
});

const kind = (page) => page.evaluate((ids) =>
    ids.findIndex((id) => document.getElementById(id).checked), kinds);
const material = (page) => page.evaluate(() =>
    Number(document.querySelector('#RGMaterial input:checked')?.value));
const reflective = (page) => page.locator('#CBCO input').isChecked();

// Where each is tapped, in layout pixels from its box's top left (outside the box: in a gap up
// to the next control), and what must then be chosen. Before each tap another state is set.
const taps = [
    ...kinds.map((id, i) => ({
        what: `${id}, the gap up to its caption`, selector: `#${id}`, dx: 19, dy: 8.5,
        before: (page) => user(page).click(`#${kinds[(i + 1) % 3]}`),
        check: async (page) => assert.equal(await kind(page), i),
    })),
    { what: 'RadioButton3, the gap below it to the group\'s edge', selector: '#RadioButton3',
      dx: 8.5, dy: 19, before: (page) => user(page).click('#RadioButton1'),
      check: async (page) => assert.equal(await kind(page), 2) },
    ...[['the gap on its left', -3, 8.5], ['the gap above it', 60, -5],
        ['its caption\'s end', 125, 8.5]].map(([where, dx, dy]) => ({
        what: `CBCO, ${where}`, selector: '#CBCO', dx, dy, before: async () => {},
        check: async (page, was) => assert.equal(await reflective(page), !was),
        state: reflective,
    })),
    ...[0, 1, 2, 3, 4].map((index) => ({
        what: `material ${index}, its row's far end`, selector: `#RGMaterial label >> nth=${index}`,
        dx: -2, dy: 2, fromRight: true,
        before: (page) => user(page).chooseMaterial((index + 1) % 5),
        check: async (page) => assert.equal(await material(page), index),
    })),
];

test('on a 375 px phone a tap anywhere in a radio button\'s or check box\'s area acts on it',
     async (t) => {
    const { page, context } = await session.open(phone);
    const scale = (await box(page, '#Form1')).width / formWidth;
    for (const tap of taps) {
        await t.test(tap.what, async () => {
            // A finger's tap, and a pen's or mouse's press: Chromium moves a tap near a control
            // onto it by itself, where a press lands exactly where it is made.
            for (const press of [(x, y) => page.touchscreen.tap(x, y),
                                 (x, y) => page.mouse.click(x, y)]) {
                await tap.before(page);
                const was = await tap.state?.(page);
                const b = await box(page, tap.selector);
                await press((tap.fromRight ? b.x + b.width : b.x) + tap.dx * scale,
                            b.y + tap.dy * scale);
                await tap.check(page, was);
            }
        });
    }
    // Each target's press area, found by probing the page along its middle row and column.
    const areas = await page.evaluate((ids) => ids.map(([name, selector]) => {
        const el = document.querySelector(selector), r = el.getBoundingClientRect();
        const hits = (x, y) => el.contains(document.elementFromPoint(x, y));
        const reach = (dx, dy) => {
            let n = 0;
            while (n < 2000 && hits(r.x + r.width / 2 + dx * (n + 1) / 8,
                                   r.y + r.height / 2 + dy * (n + 1) / 8)) ++n;
            return n / 8;
        };
        return `${name} ${(reach(-1, 0) + reach(1, 0)).toFixed(1)} × ` +
               `${(reach(0, -1) + reach(0, 1)).toFixed(1)}`;
    }), [...kinds.map((id) => [id, `#${id}`]), ['CBCO', '#CBCO'],
         ...[0, 1, 2, 3, 4].map((i) => [`material ${i}`, `#RGMaterial label:nth-of-type(${i + 1})`])]);
    t.diagnostic(`press areas at scale ${scale.toFixed(3)}, CSS px: ${areas.join('; ')}`);
    await context.close();
});

test('on a phone a tap on a kind\'s caption opens its page and leaves the kind as it was',
     async () => {
    const { page, context, opened } = await session.open(phone);
    const [, path] = rows('link').find((r) => r.fields[0] === 'Label2').fields;
    const before = await kind(page);
    const b = await box(page, '#Label2');
    await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
    await until(async () => opened.length > 0, 'a new page');
    await opened[0].waitForURL(/^https?:/);
    assert.equal(opened[0].url(), shopAddress + path);
    assert.equal(await kind(page), before, 'the tap changed the kind');
    await context.close();
});

// Its text still wraps at half the page's width (complaints.test.mjs), a shorter line on a phone.
test('on a phone the complaint box grows as the panel does', async () => {
    const sizes = [];
    for (const options of [{}, phone]) {
        const { page, context } = await session.open(options);
        const act = user(page);
        await act.typeKeys('#EditWidth', '');
        await act.click('#ButtonOK');
        await page.waitForSelector('#MessageBox[open]');
        sizes.push({ panel: (await box(page, '#Form1')).width, ok: await box(page, '#MessageBoxOK'),
                     font: await page.locator('#MessageBoxText').evaluate((t) =>
                         parseFloat(getComputedStyle(t).fontSize)) });
        await context.close();
    }
    const [desk, onPhone] = sizes, scale = onPhone.panel / desk.panel;
    for (const side of ['width', 'height'])
        assert.ok(Math.abs(onPhone.ok[side] - desk.ok[side] * scale) <= 1,
                  `the box's OK ${side}: ${onPhone.ok[side]}, at the panel's scale ` +
                  `${desk.ok[side] * scale}`);
    assert.ok(Math.abs(onPhone.font - desk.font * scale) <= 0.01,
              `the box's text at ${onPhone.font} px, at the panel's scale ${desk.font * scale}`);
});

// Phones as Chromium emulates them: the layout's tests' and the one Lighthouse's audit takes
// (412 × 823), each with whether the form's text reaches there the 12 CSS px the audit calls
// legible. The window's 11-pixel text, across 318 pixels, does from screens 363 px wide on, with
// the margins; narrower, it stays in proportion, so that the window fits.
const phones = [[412, 823, true], [375, 667, true], [360, 800, false], [320, 568, false]];
const onPhone = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 2,
                                      isMobile: true, hasTouch: true });

// Every text of the form and of the complaint box, with the element that shows it: its computed
// size and the zoom the browser draws it at (1 unless a CSS zoom of it or an ancestor).
const texts = (page) => page.evaluate(() => {
    const out = [];
    const holders = new Set();
    for (const root of document.querySelectorAll('.form, #MessageBox')) {
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (let node; (node = walker.nextNode());)
            if (node.data.trim()) holders.add(node.parentElement);
        for (const field of root.querySelectorAll('input:not([type=radio]):not([type=checkbox]), textarea'))
            holders.add(field);
    }
    let n = 0;
    for (const el of holders) {
        const style = getComputedStyle(el);
        out.push({ what: `${el.id || el.localName} ${++n}: "${(el.value ?? el.textContent).trim().slice(0, 20)}"`,
                   size: parseFloat(style.fontSize), zoom: el.currentCSSZoom ?? 1 });
    }
    return out;
});

const openComplaint = async (page) => {
    const act = user(page);
    await act.retype('#EditWidth', '');
    await act.click('#ButtonOK');
    await page.waitForSelector('#MessageBox[open]');
};

test('on a phone every text is shown at the size the browser computes, grown with the panel',
     async (t) => {
    const measured = async (options) => {
        const { page, context } = await session.open(options);
        const panel = (await box(page, '#Form1')).width;
        const rest = await texts(page);
        await openComplaint(page);
        const all = [...rest, ...await texts(page)];
        await context.close();
        return { panel, all };
    };
    const desk = await measured({});
    for (const [width, height, legible] of phones) {
        await t.test(`${width} × ${height}`, async () => {
            const { panel, all } = await measured(onPhone(width, height));
            const scale = panel / desk.panel;
            assert.deepEqual(all.map((x) => x.what), desk.all.map((x) => x.what));
            const wrong = all.filter((x, i) => x.zoom !== 1 ||
                                               Math.abs(x.size - desk.all[i].size * scale) > 0.01 ||
                                               (legible && x.size < 12))
                .map((x, i) => `${x.what}: ${x.size} px at zoom ${x.zoom}`);
            assert.deepEqual(wrong, [], `at the panel's scale ${scale.toFixed(3)}`);
        });
    }
});

// What a page-quality audit takes for a target: an element a finger presses that takes the focus
// (axe-core's target-size rule, which Lighthouse runs). Each must be 24 × 24 CSS px at least, with
// no other target over it, at rest, with the materials' rule having disabled the check box, and
// with the complaint box open.
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                                 'utf8');
const targets = (page) => page.evaluate(async () => {
    const small = [];
    for (const el of document.querySelectorAll(
        '.form input:not(:disabled), .form button, .form textarea, .form [role=link], ' +
        '#MessageBox[open] button')) {
        const r = el.getBoundingClientRect();
        if (r.width < 24 || r.height < 24)
            small.push(`${el.id || el.closest('[id]').id + ' ' + (el.value || el.type)}: ` +
                       `${r.width.toFixed(2)} × ${r.height.toFixed(2)}`);
    }
    const result = await window.axe.run(document, { runOnly: ['target-size'] });
    const audit = [...result.violations, ...result.incomplete].flatMap((v) =>
        v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}: ${n.failureSummary}`));
    return { small, audit };
});

test('on a phone every target is at least 24 × 24 CSS px, as the audit measures it',
     async (t) => {
    for (const [width, height] of phones) {
        await t.test(`${width} × ${height}`, async () => {
            const { page, context } = await session.open(onPhone(width, height));
            await page.evaluate(axeSource);
            const states = { 'at rest': await targets(page) };
            await user(page).chooseMaterial(1);
            states['the check box disabled'] = await targets(page);
            await openComplaint(page);
            states['the complaint box open'] = await targets(page);
            const none = { small: [], audit: [] };
            assert.deepEqual(states, { 'at rest': none, 'the check box disabled': none,
                                       'the complaint box open': none });
            await context.close();
        });
    }
});

test('the size fields ask for the digits keyboard and take every key the guard reads',
     async (t) => {
    const { page, context } = await session.open(phone);
    const fields = await page.evaluate(() => Object.fromEntries(
        ['EditWidth', 'EditHeight', 'EditPrice'].map((id) => {
            const el = document.getElementById(id);
            return [id, { type: el.type, inputmode: el.getAttribute('inputmode') }];
        })));
    assert.deepEqual(fields, { EditWidth: { type: 'text', inputmode: 'numeric' },
                               EditHeight: { type: 'text', inputmode: 'numeric' },
                               EditPrice: { type: 'text', inputmode: null } });
    // So does the page as served, before its script has run.
    const served = await (await fetch(session.url)).text();
    assert.deepEqual(Object.fromEntries(
        [...served.matchAll(/<input\b[^>]*\bid="(Edit\w+)"[^>]*>/g)].map(([tag, id]) =>
            [id, /\binputmode="numeric"/.test(tag)])),
                     { EditWidth: true, EditHeight: true, EditPrice: false }, 'in the served page');
    const act = user(page);
    for (const row of rows('guard').filter((r) => r.fields[0] === 'typed')) {
        const [, start, place, keys, after] = row.fields;
        await t.test(`${row.where}: "${start}", ${JSON.stringify(keys)} at ${place}`, applies(row),
                     async () => {
            await act.typeKeys('#EditHeight', start);
            await page.keyboard.press(place === 'end' ? 'End' : 'Home');
            for (let i = 0; place !== 'end' && i < Number(place); ++i)
                await page.keyboard.press('ArrowRight');
            for (const part of keys.split(/(\{\w+\})/).filter(Boolean))
                await (part.startsWith('{') ? page.keyboard.press(part.slice(1, -1))
                                            : page.keyboard.type(part));
            assert.equal(await page.locator('#EditHeight').inputValue(), after);
        });
    }
    await context.close();
});

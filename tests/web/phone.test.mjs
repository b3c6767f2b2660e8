// The page on a 375 px phone, as Chromium emulates one (touch, a coarse pointer, a dense screen):
// a tap anywhere in a radio button's or check box's press area, the gaps round it included, acts
// on it while a kind's caption stays a link; the complaint box grows as the panel does; the size
// fields ask for the digits keyboard, and a hardware keyboard still types whatever the guard
// reads.

import assert from 'node:assert/strict';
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

test('on a phone the complaint box grows as the panel does', async () => {
    const sizes = [];
    for (const options of [{}, phone]) {
        const { page, context } = await session.open(options);
        const act = user(page);
        await act.typeKeys('#EditWidth', '');
        await act.click('#ButtonOK');
        await page.waitForSelector('#MessageBox[open]');
        sizes.push({ panel: (await box(page, '#Form1')).width, ok: await box(page, '#MessageBoxOK'),
                     text: await box(page, '#MessageBoxText') });
        await context.close();
    }
    const [desk, onPhone] = sizes, scale = onPhone.panel / desk.panel;
    for (const what of ['ok', 'text'])
        for (const side of ['width', 'height'])
            assert.ok(Math.abs(onPhone[what][side] - desk[what][side] * scale) <= 1,
                      `the box's ${what} ${side}: ${onPhone[what][side]}, at the panel's scale ` +
                      `${desk[what][side] * scale}`);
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

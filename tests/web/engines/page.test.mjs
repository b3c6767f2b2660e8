// The window's main functions in the engine SIGNCALC_ENGINE names (chromium, firefox or webkit):
// boards priced as the desktop prices them, the size fields' guard, the complaint box, the
// reflective box following the material, the links each opening their address (from the mouse,
// and with Enter once Tab, which follows the window's order, has reached them), every control in
// its layout box, and a web font that fails while the complaint box is open.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { applies, rows, yes } from '../cases.mjs';
import { asTextarea, desktop, focusedControl, shopAddress, siteName, until } from '../harness.mjs';
import { accessible, chords, screenReader, selector, settle, showing } from '../ways.mjs';
import { cannot, engine, startEngine, user, waitFor } from './browsers.mjs';

let browser;
before(async () => {
    browser = await startEngine();
    console.log(`# engine: ${engine}, ${browser.version && await browser.version}`);
});
after(async () => { await browser?.close(); });

const value = (tab, id) => tab.evaluate((i) => document.getElementById(i).value, id);
const shown = async (tab) => ({ price: await value(tab, 'EditPrice'),
                                description: await value(tab, 'Memo') });
const size = async (tab) => ({ width: await value(tab, 'EditWidth'),
                               height: await value(tab, 'EditHeight') });

test('the price table, with the Russian comma, and the desktop\'s descriptions', async (t) => {
    const tab = await browser.open();
    const act = user(tab);
    for (const row of rows('price')) {
        const [width, height, material, reflective, price] = row.fields;
        await t.test(`${row.where}: ${width} × ${height}, material ${material}`, applies(row),
                     async () => {
            const order = { width, height, material: Number(material),
                            reflective: yes(reflective, row) };
            await act.price(order);
            const [expected] = desktop([{ ...order, ...await size(tab), separator: ',' }]);
            assert.deepEqual(await shown(tab), { price, description: asTextarea(expected.description) });
            assert.equal(price, expected.price, 'the desktop shows otherwise');
        });
    }
    await tab.close();
});

test('the size fields keep what reads as a non-zero number, key by key', async (t) => {
    t.diagnostic('the pasted and set cases need the clipboard and input methods of Chromium\'s ' +
                 'DevTools protocol: guards.test.mjs runs them there');
    const tab = await browser.open();
    const act = user(tab);
    for (const row of rows('guard').filter((r) => r.fields[0] === 'typed')) {
        const [, start, place, keys, after] = row.fields;
        await t.test(`${row.where}: "${start}", ${JSON.stringify(keys)} at ${place}`, applies(row),
                     async () => {
            for (const field of ['#EditWidth', '#EditHeight']) {
                await act.typeKeys(field, start);
                await tab.press(place === 'end' ? 'End' : 'Home');
                for (let i = 0; place !== 'end' && i < Number(place); ++i)
                    await tab.press('ArrowRight');
                await act.keys(keys);
                assert.equal(await tab.evaluate((f) => document.querySelector(f).value, field),
                             after, field);
            }
        });
    }
    await tab.close();
});

// The open box: its title, text and button, and whether it holds the focus.
const box = (tab) => tab.evaluate(() => {
    const el = document.getElementById('MessageBox');
    return el.open && {
        title: document.getElementById('MessageBoxTitle').textContent,
        text: document.getElementById('MessageBoxText').innerText.replace(/\n+$/, ''),
        buttons: [...el.querySelectorAll('button')].map((b) => b.textContent.trim()),
        focused: el.contains(document.activeElement),
    };
});

test('sizes out of range are reported line by line; Enter or Esc closes the box', async (t) => {
    const tab = await browser.open();
    const act = user(tab);
    for (const [i, row] of rows('complaint').entries()) {
        const [width, height, ...lines] = row.fields;
        const key = i % 2 ? 'Escape' : 'Enter';
        await t.test(`${row.where}: ${JSON.stringify(width)} × ${JSON.stringify(height)}, ${key}`,
                     applies(row), async () => {
            await act.typeKeys('#EditWidth', '300');
            await act.typeKeys('#EditHeight', '200');
            await act.click('#ButtonOK');
            const before = await shown(tab);
            assert.notEqual(before.price, '');
            await act.typeKeys('#EditWidth', width);
            await act.typeKeys('#EditHeight', height);
            await act.click('#ButtonOK');
            await waitFor(tab, () => document.getElementById('MessageBox').open, 'the message box');
            const [expected] = desktop([await size(tab)]);
            assert.equal(expected.complaints, lines.map((l) => `${l}\r`).join(''));
            assert.deepEqual(await box(tab), { title: 'signcalc', text: lines.join('\n'),
                                               buttons: ['OK'], focused: true });
            assert.deepEqual(await shown(tab), before, 'the old result while the box is open');
            await tab.press(key);
            // The box closes at once; the program empties the result once it has heard of it.
            await waitFor(tab, () => !document.querySelector('dialog[open]') &&
                              document.getElementById('EditPrice').value === '' &&
                              document.getElementById('Memo').value === '',
                          'the box to close and the result to be emptied', 5000);
        });
    }
    await tab.close();
});

for (const walk of new Set(rows('material').map((row) => row.fields[0]))) {
    test(`the reflective box follows the material: the ${walk} walk`, async (t) => {
        const tab = await browser.open();
        const act = user(tab);
        const state = () => tab.evaluate(() => {
            const input = document.querySelector('#CBCO input');
            return { chosen: document.querySelector('#RGMaterial input:checked')?.value,
                     enabled: !input.disabled, checked: input.checked };
        });
        let focused = false;
        for (const row of rows('material').filter((r) => r.fields[0] === walk)) {
            const [, action, chosen, enabled, checked] = row.fields;
            await t.test(`${row.where}: ${action} → ${chosen}`, applies(row), async () => {
                if (action === 'CBCO') {
                    await act.click('#CBCO input');
                } else if (/^\d$/.test(action)) {
                    await act.chooseMaterial(Number(action));
                } else {
                    if (!focused) // the walk's first key goes to the chosen material
                        await act.chooseMaterial(Number((await state()).chosen));
                    focused = true;
                    await tab.press(`Arrow${action}`);
                }
                assert.deepEqual(await state(), { chosen, enabled: yes(enabled, row),
                                                  checked: yes(checked, row) });
            });
        }
        await tab.close();
    });
}

test('each link opens its address in a new page and leaves the kind as it was', async (t) => {
    const tab = await browser.open();
    const act = user(tab);
    const kind = () => tab.evaluate(() =>
        [1, 2, 3].find((i) => document.querySelector(`#RadioButton${i} input, input#RadioButton${i}`)
            ?.checked));
    const before = await kind();
    for (const row of rows('link')) {
        const [label, path] = row.fields;
        await t.test(`${row.where}: ${label}`, applies(row), async () => {
            await act.click(`#${label}`);
            assert.equal(await tab.nextOpened(), shopAddress + path);
            assert.equal(await kind(), before, `${label} changed the kind`);
        });
    }
    await tab.close();
});

test('Tab follows the window\'s order, then the links, and Enter opens each link', async () => {
    const tab = await browser.open();
    const act = user(tab);
    const focused = () => tab.evaluate(focusedControl);
    const stops = rows('tab').filter((r) => r.web && r.fields[0] === 'Form1').map(({ fields }) =>
        fields[1] === 'RGMaterial' ? 'material 0' : fields[1] === 'GroupBox1' ? 'RadioButton1'
                                                                              : fields[1]);
    await act.click(`#${stops[0]}`);
    const reached = [await focused()];
    while (reached.length < stops.length) {
        await tab.press('Tab');
        reached.push(await focused());
    }
    assert.deepEqual(reached, stops);
    const links = rows('link').filter((r) => r.web).map((r) => r.fields);
    for (const [label, path] of links.slice().reverse()) {
        assert.equal(await focused(), label);
        await tab.press('Enter');
        assert.equal(await tab.nextOpened(), shopAddress + path, label);
        await tab.press('Shift+Tab');
    }
    assert.equal(await focused(), 'RadioButton1', 'Shift+Tab from the first link');
    await tab.close();
});

test('a screen reader reads the controls in the window\'s order, lists the links and opens each',
     { skip: cannot[engine]?.screenReader && `${engine}: ${cannot[engine].screenReader}` },
     async () => {
    const tab = await browser.open();
    const title = rows('form')[0].fields[0];
    const caption = Object.fromEntries(rows('layout').map(({ fields }) => [fields[0], fields.at(-1)]));
    const links = rows('link').filter((r) => r.web).map(({ fields: [label, path] }) =>
        [label, caption[label], path]);
    // What takes the focus, as read: the window's controls in their tab order (each radio set's
    // buttons together), then the links.
    const read = await tab.screenReader(title, 'list');
    const roles = read.map(([role]) => role);
    assert.deepEqual(roles.slice(-links.length), links.map(() => 'link'), JSON.stringify(read));
    assert.deepEqual(read.slice(-links.length).map(([, name]) => name),
                     links.map(([, name]) => name));
    assert.equal(roles.indexOf('link'), read.length - links.length, 'a link before a control');
    const kinds = rows('tab').filter((r) => r.fields[0] === 'GroupBox1').map((r) =>
        caption[`Label${r.fields[1].slice(-1)}`]);
    const readKinds = read.filter(([role, name]) => role === 'radio button' && kinds.includes(name));
    assert.deepEqual(readKinds.map(([, name]) => name), kinds, 'the kinds, in their tab order');
    assert.deepEqual(await tab.screenReader(title, 'links'), links.map(([, name]) => name));
    const kind = () => tab.evaluate(() => document.querySelector('#GroupBox1 input:checked')?.id);
    const before = await kind();
    for (const [label, name, path] of links) {
        await tab.screenReader(title, 'activate', name);
        assert.equal(await tab.nextOpened(), shopAddress + path, label);
    }
    assert.equal(await kind(), before, 'a link changed the kind');
    await tab.close();
});

// The window's way rows (tests/cases/window.tsv) that this engine's driver can make: the mouse and
// the keys everywhere (but those an engine cannot take here), and where the page's tree is on
// AT-SPI the engine's default actions; a walk with a row it cannot make is skipped, saying why.
// Each walk on the page loaded afresh. ways.test.mjs runs every row in Chromium.
const offers = ([, way, , value]) =>
    (way === 'mouse' ||
     (way === 'keys' && !(/Ctrl\+[CVX]/.test(value) && cannot[engine]?.clipboard) &&
      !(/Ctrl\+(Shift\+)?[ZY]/.test(value) && cannot[engine]?.undo)) ||
     (/^at-(toggle|press)$/.test(way) && !cannot[engine]?.screenReader));
test('every way of changing a control the engine offers reaches Calculate', async (t) => {
    const tab = await browser.open();
    const act = user(tab);
    const reader = cannot[engine]?.screenReader ? null
        : await screenReader(rows('form')[0].fields[0]);
    t.after(() => reader?.close());
    const state = () => tab.evaluate(showing);
    const shows = async (control) => {
        const s = await state();
        return control === 'ButtonOK' ? '' : /^RadioButton/.test(control) ? s.kind : s[control];
    };
    const result = async () => {
        const s = await state();
        return [s.price, s.description];
    };
    const walks = [...new Set(rows('way').map((row) => row.fields[0]))];
    for (const walk of walks) {
        const walkRows = rows('way').filter((row) => row.fields[0] === walk);
        const skip = walkRows.find((row) => row.web && !offers(row.fields));
        await t.test(`the ${walk} walk`, {
            skip: (!walkRows.some((row) => row.web) && 'no row of it is for the page') ||
                  (skip && `${skip.where}: ${engine}'s driver here makes no ${skip.fields[1]} ` +
                           `${skip.fields[3]}`),
        }, async (w) => {
            await tab.evaluate(() => {
                window.leaving = true;
                setTimeout(() => location.reload());
            });
            // The page may be going while it is asked.
            const again = () => !window.leaving && document.readyState === 'complete' &&
                !!document.querySelector('#Form1[data-ready]');
            await until(() => tab.evaluate(again).catch(() => false), 'the page loaded again',
                        20000);
            for (const row of walkRows) {
                const [, way, control, value, want, price = '', description = ''] = row.fields;
                await w.test(`${row.where}: ${way} on ${control}${value ? ` (${value})` : ''}`,
                             applies(row), async () => {
                    const expected = [price, description];
                    if (price)
                        assert.notDeepEqual(await result(), expected, 'shown already');
                    if (way === 'mouse') {
                        await act.click(control === 'CBCO' ? '#CBCO' : selector(control, value));
                    } else if (way === 'keys') {
                        const at = control === 'RGMaterial'
                            ? selector(control, (await state()).RGMaterial.split(' ')[0])
                            : selector(control);
                        await tab.evaluate((s) => document.querySelector(s).focus(), at);
                        for (const chord of chords(value))
                            await tab.press(chord);
                    } else {
                        const object = accessible(control, value);
                        const [action] = await reader.send({ actions: object });
                        await reader.send({ do: object, action });
                    }
                    assert.equal(await settle(() => shows(control), want, true), want);
                    if (!price)
                        return;
                    if (control !== 'ButtonOK')
                        await act.click('#ButtonOK');
                    assert.deepEqual(await settle(result, expected, true), expected,
                                     JSON.stringify(await state()));
                });
            }
        });
    }
    await tab.close();
});

// Left, top, width, height in the parent control's area, and the parent; a label may grow to
// its caption.
const layout = Object.fromEntries(rows('layout').map(({ fields: [name, parent, ...rest] }) =>
    [name, [...rest.slice(0, 4).map(Number), parent]]));
const [formWidth, formHeight] = rows('form')[0].fields.slice(1, 3).map(Number);

const boxes = (tab) => tab.evaluate((names) => Object.fromEntries(names.map((name) => {
    const r = document.getElementById(name).getBoundingClientRect();
    return [name, { x: r.x, y: r.y, width: r.width, height: r.height }];
})), [...Object.keys(layout), 'Form1']);

// How far each box lies from its place in the layout, at the panel's scale.
function offsets(m) {
    const scale = m.Form1.width / formWidth;
    const out = [['Form1 height', m.Form1.height - formHeight * scale]];
    for (const [name, [left, top, width, height, parent]] of Object.entries(layout)) {
        const el = m[name], p = m[parent];
        out.push([`${name} left`, el.x - p.x - left * scale],
                 [`${name} top`, el.y - p.y - top * scale],
                 [`${name} height`, el.height - height * scale]);
        if (!/^Label/.test(name))
            out.push([`${name} width`, el.width - width * scale]);
        else
            assert.ok(el.width >= width * scale - 1, `${name} narrower than its box`);
    }
    return out;
}

// Every box in proportion to the panel, whatever scale the panel took.
test('every control lies within 1 px of its place in the layout, at the panel\'s scale',
     async () => {
    const tab = await browser.open();
    const m = await boxes(tab);
    const worst = offsets(m).reduce((a, b) => (Math.abs(b[1]) > Math.abs(a[1]) ? b : a));
    console.log(`# panel ${m.Form1.width.toFixed(2)} × ${m.Form1.height.toFixed(2)} px; ` +
                `at its scale the worst, ${worst[0]}, ${worst[1].toFixed(2)} px off`);
    for (const [what, off] of offsets(m))
        assert.ok(Math.abs(off) <= 1, `${what}: ${off.toFixed(2)} px off`);
    await tab.close();
});

// In the web font, the layout's own size.
test('in the web font the panel has the layout\'s size', async () => {
    const tab = await browser.open();
    const { Form1: panel } = await boxes(tab);
    assert.ok(Math.abs(panel.width - formWidth) <= 1 && Math.abs(panel.height - formHeight) <= 1,
              `the panel is ${panel.width} × ${panel.height}`);
    await tab.close();
});

// The description's lines as far apart as the desktop draws them, 13 layout pixels: ten lines
// more stand ten pitches lower, whatever line the engine would take from the font (both overflow
// the box, so that its scroll height is the text's).
test('the description\'s lines are 13 layout pixels apart', async () => {
    const tab = await browser.open();
    const { Form1: panel } = await boxes(tab);
    const pitch = await tab.evaluate(() => {
        const memo = document.getElementById('Memo'), kept = memo.value;
        const height = (lines) => {
            memo.value = Array(lines).fill('0').join('\n');
            return memo.scrollHeight;
        };
        const pitch = (height(20) - height(10)) / 10;
        memo.value = kept;
        return pitch;
    });
    const expected = 13 * panel.width / formWidth;
    assert.ok(Math.abs(pitch - expected) <= 0.2, `the lines are ${pitch} px apart, not ${expected}`);
    await tab.close();
});

// Two frames drawn: whatever changed before has been laid out and painted.
const frames = (tab) => tab.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));

// The web font fails only while the complaint box is open: once it is closed the form is laid
// out again in the fallback font, wider than Tahoma here, and the page works on.
test('a web font that fails while the box is open is taken once it is closed', async (t) => {
    if (engine === 'webkit') {
        // WebKit tells no line metrics of a face, so the program waits for the font before it
        // starts: the box cannot be open while the font loads.
        t.skip('WebKit: the page waits for its font before the form is built');
        return;
    }
    // A browser of its own, which has never had the font: Firefox keeps a font it has loaded for
    // every page after.
    const own = await startEngine();
    t.after(() => own.close());
    const fontFile = siteName('tahoma.woff2');
    const font = own.hold(fontFile);
    const tab = await own.open();
    const width = () => tab.evaluate(() =>
        document.getElementById('Form1').getBoundingClientRect().width);
    assert.ok(Math.abs(await width() - formWidth) <= 0.05, `the panel is ${await width()} wide`);
    const act = user(tab);
    await act.typeKeys('#EditWidth', '');
    await act.click('#ButtonOK');
    await waitFor(tab, () => document.getElementById('MessageBox').open, 'the message box');
    // Held, the font has been asked for: once, or twice where Firefox has already put a new face
    // for it in the set, as a change of style while the font is slow to come makes it do.
    assert.ok(font.asked() >= 1, 'the font was not asked for');
    // Such a change, as the box opening makes at times: Firefox then puts a new face for the font
    // in the set and asks for the font again (once only), and the face the page kept never
    // settles. The failure comes after that.
    await tab.evaluate(() => {
        const sheet = [...document.styleSheets].find((s) =>
            [...s.cssRules].some((r) => r instanceof CSSFontFaceRule));
        sheet.insertRule('.unused {}', sheet.cssRules.length);
    });
    if (engine === 'firefox')
        await until(async () => font.asked() >= 2, 'Firefox to ask for the font again');
    font.release();
    // The font's answer has come, and two frames have gone by. The test keeps off the font set
    // itself: Firefox's faces behave otherwise when a script looks at them just then.
    await waitFor(tab, (file) => performance.getEntriesByType('resource')
        .some((r) => r.name.endsWith('/' + file) && r.responseEnd > 0), 'the font\'s answer',
                  10000, fontFile);
    await frames(tab);
    assert.equal(await tab.evaluate(() => document.getElementById('MessageBox').open), true);
    await tab.press('Enter');
    await waitFor(tab, () => !document.querySelector('dialog[open]'), 'the box to close');
    await waitFor(tab, (w) => document.getElementById('Form1').getBoundingClientRect().width > w + 2,
                  'the form laid out again in the fallback', 5000, formWidth);
    const m = await boxes(tab);
    for (const [what, off] of offsets(m).filter(([w]) => !/^Label/.test(w)))
        assert.ok(Math.abs(off) <= 1, `in the fallback, ${what}: ${off.toFixed(2)} px off`);
    await act.typeKeys('#EditWidth', '300');
    await act.click('#ButtonOK');
    assert.equal(await value(tab, 'EditPrice'), '8800');
    await tab.close();
});

test('the page raises no error', async (t) => {
    if (cannot[engine]?.earlyErrors)
        t.diagnostic(`${engine}: ${cannot[engine].earlyErrors}`);
    const tab = await browser.open();
    const act = user(tab);
    await act.price({ width: '200', height: '150', material: 1, kind: 2 });
    await act.typeKeys('#EditHeight', '');
    await act.click('#ButtonOK');
    await waitFor(tab, () => document.getElementById('MessageBox').open, 'the message box');
    await tab.press('Enter');
    await waitFor(tab, () => !document.querySelector('dialog[open]'), 'the box to close');
    assert.deepEqual(await tab.errors(), []);
    await tab.close();
});

// The form is in the page's HTML, as the window's program lays it out: it shows, every control
// in its place, with no script at all, and fitted to a phone's screen from its first paint; what
// the user does on it before the program has started is handed to the program once it has, each
// thing once; and the program takes the page's elements for its controls rather than making
// others beside them.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { rows } from './cases.mjs';
import { desktop, launch, materials, serve, shown, siteDir, siteName, user } from './harness.mjs';

let server, browser;
before(async () => {
    server = await serve(siteDir);
    browser = await launch();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

const layout = rows('layout').map(({ fields: [name, parent, ...rest] }) =>
    ({ name, parent, box: rest.slice(0, 4).map(Number), caption: rest[4] }));
const editLabels = rows('caption').map(({ fields: [edit, caption, width] }) =>
    ({ edit, caption, width: Number(width) }));
const [{ fields: [formCaption, formWidth, formHeight] }] = rows('form');

test('without JavaScript the page shows the window\'s form, each control in its place, and says ' +
     'that pricing needs JavaScript', async () => {
    const context = await browser.newContext({ javaScriptEnabled: false, locale: 'ru-RU',
                                               viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => document.fonts.ready);
    const m = await page.evaluate(({ names, edits }) => {
        const box = (el) => {
            if (!el || !el.getClientRects().length)
                return null;
            const r = el.getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height, text: el.textContent };
        };
        const out = {};
        for (const name of [...names, 'Form1', 'Form1Caption'])
            out[name] = box(document.getElementById(name));
        for (const edit of edits)
            out[`label:${edit}`] = box(document.querySelector(`label[for="${edit}"]`));
        out.items = [...document.querySelectorAll('#RGMaterial label')].map((l) => l.textContent);
        const note = document.querySelector('noscript');
        out.note = note && box(note.querySelector('p') ?? note);
        return out;
    }, { names: layout.map((c) => c.name), edits: editLabels.map((l) => l.edit) });

    const near = (actual, expected, what) =>
        assert.ok(Math.abs(actual - expected) <= 0.05, `${what}: ${actual}, expected ${expected}`);
    assert.ok(m.Form1, 'no form on the page');
    near(m.Form1.width, Number(formWidth), 'the panel\'s width');
    near(m.Form1.height, Number(formHeight), 'the panel\'s height');
    assert.equal(m.Form1Caption?.text, formCaption);
    for (const { name, parent, box: [left, top, width, height], caption } of layout) {
        const el = m[name];
        assert.ok(el, `no #${name} shown`);
        if (caption)
            assert.equal(el.text, caption, `${name}'s caption`);
        near(el.x - m[parent].x, left, `${name} left`);
        near(el.y - m[parent].y, top, `${name} top`);
        near(el.height, height, `${name} height`);
        if (/^Label\d$/.test(name)) // a label may grow to its caption
            assert.ok(el.width >= width - 0.05, `${name} width ${el.width}, expected ${width}`);
        else
            near(el.width, width, `${name} width`);
    }
    for (const { edit, caption, width } of editLabels) {
        const label = m[`label:${edit}`];
        assert.ok(label, `no caption for #${edit}`);
        assert.equal(label.text, caption);
        near(label.x, m[edit].x, `${edit}'s caption left`);
        near(label.y + label.height + 3, m[edit].y, `${edit}'s caption bottom`);
        assert.ok(label.width >= width - 0.05, `${edit}'s caption width ${label.width}`);
    }
    assert.deepEqual(m.items, materials);
    assert.ok(m.note, 'the page does not say that it needs JavaScript');
    assert.match(m.note.text, /JavaScript/);
    await context.close();
});

// A page whose scripts and module are held back at the server until released, each on its own.
async function heldPage(device = { viewport: { width: 800, height: 600 } }) {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block',
                                               ...device });
    const held = {};
    for (const ext of ['js', 'wasm']) {
        let release;
        const gate = new Promise((resolve) => { release = resolve; });
        held[ext] = release;
        await context.route((url) => new RegExp(`^/(early|signcalc)\\.[0-9a-f]+\\.${ext}$`)
                                         .test(url.pathname),
                            async (route) => { await gate; await route.continue(); });
    }
    const page = await context.newPage();
    await page.goto(server.url, { waitUntil: 'commit' });
    await page.waitForSelector('#ButtonOK', { state: 'visible' });
    return { context, page, held };
}

// The page keeps what the user does once its first script (early.js) has run.
const keeping = (page) => page.waitForSelector('html[data-keeping]', { state: 'attached' });
const ready = (page) => page.waitForSelector('#Form1[data-ready]', { state: 'attached' });

test('an order entered and priced before the program has started is priced once it has, ' +
     'and the program takes the page\'s elements for its controls', async () => {
    const { context, page, held } = await heldPage();
    const act = user(page);
    const html = await page.evaluate(() => document.querySelector('.form').outerHTML);
    // Before the program's script has come, and then before its module has.
    await act.typeKeys('#EditWidth', '55');
    await act.setReflective(true);
    held.js();
    await keeping(page);
    await act.typeKeys('#EditHeight', '50');
    await act.chooseMaterial(2);
    await act.chooseKind(1);
    await act.click('#ButtonOK');
    assert.deepEqual(await shown(page), { price: '', description: '' },
                     'a result is shown that the program has not worked out');
    held.wasm();
    await ready(page);
    await page.waitForFunction(() => document.getElementById('EditPrice').value !== '');

    const [expected] = desktop([{ width: '55', height: '50', material: 2, reflective: true,
                                  kind: 1, separator: ',' }]);
    const result = await shown(page);
    assert.equal(result.price, expected.price);
    assert.equal(result.description, expected.description.replace(/\r\n/g, '\n'));
    assert.equal(await page.locator('#EditWidth').inputValue(), '55');
    assert.equal(await page.locator('#EditHeight').inputValue(), '50');
    assert.equal(await page.locator('#CBCO input').isChecked(), true);

    // One element for each control, those the page came with; no other form.
    const after = await page.evaluate(() => {
        const ids = [...document.querySelectorAll('[id]')].map((el) => el.id);
        return { forms: document.querySelectorAll('.form').length,
                 controls: document.querySelectorAll('.form .control, .form .item').length,
                 ids, duplicates: ids.filter((id, i) => ids.indexOf(id) !== i) };
    });
    assert.equal(after.forms, 1);
    assert.deepEqual(after.duplicates, []);
    const written = (html.match(/class="(control|item)[ "]/g) ?? []).length;
    assert.equal(after.controls, written, 'the program made elements beside the page\'s');
    for (const { name } of layout)
        assert.ok(after.ids.includes(name), `#${name} is gone`);
    await context.close();
});

test('Calculate pressed before the program has started is handled once: one complaint',
     async () => {
    const { context, page, held } = await heldPage();
    const act = user(page);
    const { fields: [width, height, ...lines] } = rows('complaint')[0];
    held.js();
    await keeping(page);
    await act.typeKeys('#EditWidth', width);
    await act.typeKeys('#EditHeight', height);
    await act.click('#ButtonOK');
    held.wasm();
    await page.waitForSelector('#MessageBox[open]');
    const [expected] = desktop([{ width, height }]);
    assert.equal((await page.locator('#MessageBoxText').innerText()).replace(/\n+$/, ''), lines.join('\n'));
    assert.equal(expected.complaints, lines.map((l) => `${l}\r`).join(''));
    // Closing the box lets the program go on, and then whatever else waited, in the box's close
    // event (the page's listener comes first): no second Calculate opens it again.
    const reopened = await page.evaluate(() => new Promise((resolve) => {
        const box = document.getElementById('MessageBox');
        box.addEventListener('close', () => resolve(box.open), { once: true });
        document.getElementById('MessageBoxOK').click();
    }));
    assert.equal(reopened, false, 'the press was handled twice');
    await context.close();
});

test('on a phone the form the page was written with is fitted to the screen as it is first ' +
     'painted, and stays so once the program has it', async () => {
    const width = 375;
    const { context, page, held } = await heldPage({ viewport: { width, height: 667 },
                                                     deviceScaleFactor: 2, isMobile: true,
                                                     hasTouch: true });
    // The panel as painted before the program has come; that it was so from the first paint on
    // is told by the layout's shifts below.
    const panel = () => page.evaluate(() => {
        const r = document.getElementById('Form1').getBoundingClientRect();
        return { x: r.x, width: r.width };
    });
    const painted = await panel();
    const near = (actual, expected, what) =>
        assert.ok(Math.abs(actual - expected) <= 0.5, `${what}: ${actual}, expected ${expected}`);
    near(painted.x, 8, 'before the program, the panel\'s left margin');
    near(painted.width, width - 16, 'before the program, the panel\'s width');
    held.js();
    held.wasm();
    await ready(page);
    const started = await panel();
    near(started.x, painted.x, 'once the program has the form, its left margin');
    near(started.width, painted.width, 'once the program has the form, its width');
    // Nothing on the page moved once painted, as Chromium counts the shifts of its layout: the
    // only boxes that change are the press areas round the radio buttons and the check box, which
    // the program widens (SC.reachLater) about the boxes where they were.
    const moved = await page.evaluate(() => new Promise((resolve) => {
        const grown = (a, b) => b.left <= a.left && b.top <= a.top && b.right >= a.right &&
                                b.bottom >= a.bottom;
        new PerformanceObserver((list) => resolve(list.getEntries().flatMap((e) => e.sources)
            .filter((s) => !grown(s.previousRect, s.currentRect))
            .map((s) => [JSON.stringify(s.previousRect), JSON.stringify(s.currentRect)])))
            .observe({ type: 'layout-shift', buffered: true });
        setTimeout(() => resolve([]), 1000);
    }));
    assert.deepEqual(moved, [], 'boxes that moved once painted');
    await context.close();
});

// The page's first response holds everything its first paint needs: the program's script and
// module, the web font and every other file of the site are asked for only after the form has
// been painted, on a first visit (an empty cache), on a phone as on the desktop. The one request
// the browser may make before is for the page's icon, which its tab shows, not the page.
for (const [what, device] of [['on the desktop', {}],
                              ['on a phone', { viewport: { width: 375, height: 667 },
                                               deviceScaleFactor: 2, isMobile: true,
                                               hasTouch: true }]])
    test(`nothing but the page itself is asked for before the form's first paint, ${what}`,
         async () => {
        const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'allow',
                                                   ...device });
        // Each request with when it started, or, where the browser tells no time (its service
        // worker's script), when the test heard of it, which is later.
        const requests = [];
        context.on('request', (r) => requests.push({ r, heard: Date.now() }));
        const page = await context.newPage();
        await page.goto(server.url);
        await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForLoadState('networkidle');
        // The paint and the requests on one clock: milliseconds since 1970.
        const paint = await page.evaluate(() => performance.timeOrigin +
            performance.getEntriesByName('first-contentful-paint')[0].startTime);
        const icon = new URL(siteName('signcalc.svg'), server.url).href;
        const started = ({ r, heard }) => r.timing().startTime > 0 ? r.timing().startTime : heard;
        const early = requests.filter((q) => q.r.url() !== server.url && q.r.url() !== icon &&
                                             started(q) < paint)
            .map((q) => `${q.r.url()} (${(paint - started(q)).toFixed(1)} ms before)`);
        assert.deepEqual(early, [], 'asked for before the form\'s first paint');
        // What the page needs did come, after the paint.
        const asked = requests.map(({ r }) => new URL(r.url()).pathname);
        for (const file of ['signcalc.js', 'signcalc.wasm', 'tahoma.woff2'])
            assert.ok(asked.includes('/' + siteName(file)), `${file} was never asked for`);
        await context.close();
    });

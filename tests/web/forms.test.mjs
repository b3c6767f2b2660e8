// The form library's test forms (tests/cases/LibraryForms.h) made at run time by a page's program,
// with no form in its HTML, come out element for element as the markup peer writes the same forms
// at build time: the same elements in the same order, with the same attributes and texts, styled
// alike; and, changed from code once shown, as the markup writes them with the same changes made
// before they are shown.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { copyFile, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { applies, libraryRows } from './cases.mjs';
import { launch, serve } from './harness.mjs';

const forms = process.env.SIGNCALC_FORMS;
const stage = process.env.SIGNCALC_SITE_STAGE;

let dir, server, browser;

// A page with the site's style and first script; `body` and `head` are its own.
const page = (head, body) => `<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<link rel="stylesheet" href="page.css">
${head}
</head>
<body>
${body}</body>
</html>
`;

before(async () => {
    assert.ok(forms && stage, 'CTest sets SIGNCALC_FORMS and SIGNCALC_SITE_STAGE');
    dir = await mkdtemp(path.join(tmpdir(), 'signcalc-forms-'));
    for (const file of ['page.css', 'early.js', 'tahoma.woff2'])
        await copyFile(path.join(stage, file), path.join(dir, file));
    for (const file of ['library_page.js', 'library_page.wasm'])
        await copyFile(path.join(forms, file), path.join(dir, file));
    for (const name of ['written', 'changed'])
        await writeFile(path.join(dir, `${name}.html`), page(
            `<style>${await readFile(path.join(forms, `${name}.css`), 'utf8')}</style>`,
            await readFile(path.join(forms, `${name}.html`), 'utf8')));
    await writeFile(path.join(dir, 'made.html'), page(
        '<script src="early.js"></script>\n<script src="library_page.js" defer></script>', ''));
    server = await serve(dir);
    browser = await launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
    if (dir)
        await rm(dir, { recursive: true, force: true });
});

// The styles the writer gives an element, as the browser computes them.
const styles = ['left', 'top', 'width', 'min-width', 'height', 'color', 'font-family', 'font-size',
                'font-weight', 'font-style', 'text-decoration-line', 'line-height', '--scale'];

// The form's frame as a tree: each element's tag, attributes (but for its style, which the page's
// program sets where the markup has a style sheet, and the mark of a form shown), computed styles,
// an input's value and check, and children; each text as it is.
async function formOf(name) {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
    const tab = await context.newPage();
    const errors = [];
    tab.on('pageerror', (e) => errors.push(e.message));
    await tab.goto(server.url + name);
    if (name.startsWith('made.html'))
        await tab.waitForSelector('#Library[data-ready]', { state: 'attached' });
    const tree = await tab.evaluate(async (styles) => {
        await document.fonts.ready;
        const read = (n) => {
            if (n.nodeType === Node.TEXT_NODE)
                return n.nodeValue;
            const computed = getComputedStyle(n);
            return {
                tag: n.localName,
                attributes: [...n.attributes].filter((a) => a.name !== 'style' && a.name !== 'data-ready')
                    .map((a) => `${a.name}="${a.value}"`).sort(),
                style: Object.fromEntries(styles.map((s) => [s, computed.getPropertyValue(s).trim()])),
                // What the user changes: a field's value, a box's check.
                state: n.localName === 'input' || n.localName === 'textarea' ?
                    `${n.type} ${JSON.stringify(n.value)} ${n.checked}` : '',
                children: [...n.childNodes].map(read),
            };
        };
        const frame = document.querySelector('.form');
        return frame && read(frame);
    }, styles);
    await context.close();
    assert.deepEqual(errors, [], `${name} raised errors`);
    assert.ok(tree, `${name} has no form`);
    return tree;
}

// Where two trees differ, each difference with the path to it.
function differences(a, b, where = '.form') {
    if (typeof a === 'string' || typeof b === 'string')
        return a === b ? [] : [`${where}: text ${JSON.stringify(a)} and ${JSON.stringify(b)}`];
    const found = [];
    if (a.tag !== b.tag)
        return [`${where}: <${a.tag}> and <${b.tag}>`];
    if (a.state !== b.state)
        found.push(`${where}: ${a.state} and ${b.state}`);
    if (JSON.stringify(a.attributes) !== JSON.stringify(b.attributes))
        found.push(`${where}: attributes ${a.attributes.join(' ')} and ${b.attributes.join(' ')}`);
    for (const s of Object.keys(a.style))
        if (a.style[s] !== b.style[s])
            found.push(`${where}: ${s} ${a.style[s]} and ${b.style[s]}`);
    if (a.children.length !== b.children.length)
        found.push(`${where}: ${a.children.length} and ${b.children.length} children`);
    const n = Math.min(a.children.length, b.children.length);
    for (let i = 0; i < n; ++i) {
        const c = a.children[i];
        const id = typeof c === 'object' && c.attributes.find((x) => x.startsWith('id='));
        found.push(...differences(c, b.children[i], `${where} > ${id ? `#${id.slice(4, -1)}` : `${c.tag ?? 'text'}:${i + 1}`}`));
    }
    return found;
}

// The forms as each page shows them: the markup's, and the program's at run time.
const cases = [
    { what: 'as made', written: 'written.html', made: 'made.html',
      ids: ['Library', 'Radio0', 'Radio3', 'CheckBox', 'RadioButton', 'RadioGroup', 'Label', 'Edit',
            'Memo', 'Styled'] },
    { what: 'changed from code once shown', written: 'changed.html', made: 'made.html?changed',
      ids: ['Library', 'Set', 'Radio1', 'Inner', 'Styled'] },
];

for (const { what, written: writtenPage, made: madePage, ids: names } of cases)
    test(`the library's test forms ${what} by the page's program are the elements the markup ` +
         'writes', async () => {
        const written = await formOf(writtenPage);
        const made = await formOf(madePage);
        // The forms are there, each control: not two empty pages.
        const ids = (t) => typeof t === 'string' ? [] :
            [...t.attributes.filter((a) => a.startsWith('id=')), ...t.children.flatMap(ids)];
        for (const name of names)
            assert.ok(ids(written).includes(`id="${name}"`), `the markup wrote no #${name}`);
        assert.deepEqual(differences(written, made), []);
    });

// A press on a label reports the button that made it (the middle and the right told apart), the
// keys held and where it hit, in layout pixels; the page's program shows what it was told as the
// label's caption.
test('a label reports which button pressed it, with which keys, and where', async (t) => {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
    const tab = await context.newPage();
    await tab.goto(server.url + 'made.html');
    await tab.waitForSelector('#Library[data-ready]', { state: 'attached' });
    const label = tab.locator('#Label');
    const keys = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };
    for (const row of libraryRows('press')) {
        const [, button, held, x, y, reported, reportedKeys] = row.fields;
        await t.test(`${row.where}: ${button} ${held}`, applies(row), async () => {
            const box = await label.boundingBox();
            const scale = await label.evaluate((el) =>
                parseFloat(getComputedStyle(el).getPropertyValue('--scale')) || 1);
            const down = held ? held.split('+').map((k) => keys[k]) : [];
            for (const key of down)
                await tab.keyboard.down(key);
            await tab.mouse.move(box.x + Number(x) * scale, box.y + Number(y) * scale);
            await tab.mouse.down({ button: button.toLowerCase() });
            await tab.mouse.up({ button: button.toLowerCase() });
            for (const key of down.reverse())
                await tab.keyboard.up(key);
            assert.equal((await label.textContent()).trim(), `${reported} ${reportedKeys} ${x} ${y}`);
        });
    }
    await context.close();
});

// An arrow key on a radio button checks and focuses the one the program says (the shared half's
// rule): the next of its set in reading order, round at either end, past a disabled button.
test('the arrows go round a radio set, past a disabled button', async (t) => {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
    const tab = await context.newPage();
    await tab.goto(server.url + 'made.html');
    await tab.waitForSelector('#Library[data-ready]', { state: 'attached' });
    for (const row of libraryRows('radio')) {
        const [disabled, from, key, to] = row.fields;
        await t.test(`${row.where}: ${key} from ${from}`, applies(row), async () => {
            assert.equal(disabled, '2', "the page's set has its button 2 disabled alone");
            await tab.click(`#Radio${from}`);
            await tab.keyboard.press(`Arrow${key}`);
            assert.equal(await tab.evaluate(() => document.activeElement.id), `Radio${to}`);
            for (let i = 0; i < 4; ++i)
                assert.equal(await tab.locator(`#Radio${i}`).isChecked(), String(i) === to,
                             `button ${i}`);
        });
    }
    await context.close();
});

// The window on the page worked in each way a person or their tools have, in headless Chromium:
// real keys and mouse, an input method and a drop of text through the DevTools protocol, the
// browser's own back and forward, and the engine's accessibility layer as a screen reader works
// it, through AT-SPI (engines/atspi.py) on the test's private session bus. What the controls show
// is read from the browser's own state of its inputs, never through the program. Shared by the
// table of ways (ways.test.mjs) and the random walk (random.test.mjs).

import { spawn } from 'node:child_process';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { rows } from './cases.mjs';
import { kinds, materials, user } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// The page's accessible objects, [role, name], by the table's control names.
const caption = Object.fromEntries(rows('layout').map(({ fields }) => [fields[0], fields.at(-1)]));
const edits = Object.fromEntries(rows('caption').map(({ fields: [edit, text] }) => [edit, text]));
export const accessible = (control, value = '') => {
    if (control === 'RGMaterial')
        return ['radio button', materials[Number(value)]];
    if (kinds.includes(control))
        return ['radio button', caption[`Label${control.slice(-1)}`]];
    if (control === 'CBCO')
        return ['check box', caption.CBCO];
    if (control === 'ButtonOK')
        return ['push button', caption.ButtonOK];
    return ['entry', edits[control]];
};

// The page's accessibility tree as AT-SPI gives it, through one helper process: `send(request)`
// answers as engines/atspi.py's "serve" says.
export async function screenReader(title) {
    const helper = spawn(process.env.SIGNCALC_PYTHON ?? '/usr/bin/python3',
                         [path.join(here, 'engines/atspi.py'), title, 'serve'],
                         { stdio: ['pipe', 'pipe', 'pipe'] });
    let log = '';
    helper.stderr.on('data', (d) => { log = (log + d).slice(-4000); });
    const lines = createInterface({ input: helper.stdout })[Symbol.asyncIterator]();
    const next = async () => {
        const { value, done } = await lines.next();
        if (done)
            throw new Error(`the AT-SPI helper ended: ${log}`);
        const reply = JSON.parse(value);
        if ('error' in reply)
            throw new Error(`AT-SPI: ${reply.error}`);
        return reply.ok;
    };
    await next();
    return {
        async send(request) {
            helper.stdin.write(JSON.stringify(request) + '\n');
            return next();
        },
        close() { helper.kill(); },
    };
}

// A row's keys as Chromium's key names: "{Home}{Shift+End}50" is Home, Shift+End, 5, 0.
const keyNames = { Ctrl: 'Control', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft',
                   Right: 'ArrowRight', Space: ' ' };
export const chords = (keys) => keys.split(/(\{[^}]+\})/).filter(Boolean).flatMap((part) =>
    part.startsWith('{')
        ? [part.slice(1, -1).split('+').map((k) => keyNames[k] ?? k).join('+')]
        : [...part]);

// The element of a control, a material by its index.
export const selector = (control, value = '') => {
    if (control === 'RGMaterial')
        return `#RGMaterial input[value="${value}"]`;
    return control === 'CBCO' ? '#CBCO input' : `#${control}`;
};

// Run in the page: what the controls show, as the table writes it, from the inputs themselves.
export const showing = () => {
    const checked = (s) => document.querySelector(s).checked;
    const material = [...document.querySelectorAll('#RGMaterial input')]
        .map((i, n) => (i.checked ? String(n) : null)).filter((n) => n !== null).join(' ');
    const kind = [1, 2, 3].filter((i) => checked(`#RadioButton${i}`))
        .map((i) => `RadioButton${i}`).join(' ');
    return {
        EditWidth: document.getElementById('EditWidth').value,
        EditHeight: document.getElementById('EditHeight').value,
        RGMaterial: material,
        CBCO: checked('#CBCO input') ? 'yes' : 'no',
        kind,
        enabled: !document.querySelector('#CBCO input').disabled,
        price: document.getElementById('EditPrice').value,
        description: document.getElementById('Memo').value.split('\n')[0],
        busy: !!document.querySelector('dialog[open]'),
    };
};

// The window on `page` (a page of harness.mjs's sessions), with `reader` for the ways through
// the accessibility layer.
export function pageWindow(page, reader = null) {
    const act = user(page);
    let cdp = null;
    const devtools = async () => (cdp ??= await page.context().newCDPSession(page));
    const box = async (control, value) => {
        const b = await page.locator(selector(control, value)).boundingBox();
        if (!b)
            throw new Error(`${control} is not on screen`);
        return b;
    };
    const at = (request) => {
        if (!reader)
            throw new Error('no accessibility bus in this test');
        return reader.send(request);
    };
    return {
        state: () => page.evaluate(showing),
        async shows(control) {
            const s = await this.state();
            return control === 'ButtonOK' ? '' : kinds.includes(control) ? s.kind : s[control];
        },
        async result() {
            const { price, description } = await this.state();
            return [price, description];
        },
        async change(way, control, value) {
            switch (way) {
            case 'mouse': // a press in the control; a radio button's or check box's own circle
                return act.click(control === 'CBCO' ? '#CBCO' : selector(control, value));
            case 'keys': {
                const focus = control === 'RGMaterial' ? selector(control, (await this.state())
                    .RGMaterial.split(' ')[0]) : selector(control);
                await page.locator(focus).focus();
                for (const chord of chords(value))
                    await page.keyboard.press(chord);
                return;
            }
            case 'at-toggle': // the engine's default action, as a screen reader's activation
            case 'at-press':
                return at({ do: accessible(control, value), action: await defaultAction(at,
                    accessible(control, value)) });
            case 'at-focus':
                return at({ focus: accessible(control) });
            case 'at-settext':
                return at({ settext: accessible(control), text: value });
            case 'at-insert': {
                const [offset, text] = value.split(' ');
                return at({ insert: accessible(control), at: Number(offset), text });
            }
            case 'at-delete': {
                const [from, to] = value.split(' ').map(Number);
                return at({ delete: accessible(control), from, to });
            }
            case 'ime': { // composed a character at a time over the text, then committed whole
                await page.locator(selector(control)).focus();
                await page.keyboard.press('Control+A');
                const session = await devtools();
                for (let i = 1; i <= value.length; ++i)
                    await session.send('Input.imeSetComposition',
                                       { text: value.slice(0, i), selectionStart: i,
                                         selectionEnd: i });
                return session.send('Input.insertText', { text: value });
            }
            case 'drop': { // a text dragged in from elsewhere and dropped in the field's middle
                const b = await box(control);
                const session = await devtools();
                const data = { items: [{ mimeType: 'text/plain', data: value }],
                               dragOperationsMask: 1 };
                for (const type of ['dragEnter', 'dragOver', 'drop'])
                    await session.send('Input.dispatchDragEvent', {
                        type, x: b.x + b.width / 2, y: b.y + b.height / 2, data });
                return;
            }
            case 'paste': // the clipboard given the text, then Ctrl+V in the field
                await page.locator(selector(control)).focus();
                await page.evaluate((t) => navigator.clipboard.writeText(t), value);
                return page.keyboard.press('Control+V');
            case 'history': { // away to another page of the site and back
                await page.evaluate(() => {
                    addEventListener('pageshow', (e) => { window.restored = e.persisted; });
                });
                const here = page.url();
                await page.goto(new URL('manifest.webmanifest', here).href);
                await page.goBack({ waitUntil: 'commit' });
                await page.waitForSelector('#Form1[data-ready]', { state: 'attached' });
                if (!await page.evaluate(() => window.restored))
                    throw new Error('the browser loaded the page again rather than restoring it');
                return;
            }
            default:
                throw new Error(`no way ${way} on the page`);
            }
        },
        calculate: () => act.click('#ButtonOK'),
    };
}

// An object's first action, which a screen reader performs when the user activates it, and
// which AT-SPI names after what it does ("click", "check", "uncheck", "select", ...).
async function defaultAction(at, object) {
    return (await at({ actions: object }))[0];
}

// What `probe` gives once it gives `want`, or what it gave last: at once unless `wait`.
export async function settle(probe, want, wait) {
    const end = Date.now() + (wait ? 5000 : 0);
    for (;;) {
        const got = await probe();
        if (JSON.stringify(got) === JSON.stringify(want) || Date.now() >= end)
            return got;
        await new Promise((resolve) => setTimeout(resolve, 30));
    }
}


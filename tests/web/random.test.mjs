// A random walk over the ways of changing the window on the real page in headless Chromium: the
// mouse, the keys, an input method, a drop, a paste and the engine's accessibility actions
// through AT-SPI (ways.mjs), with Calculate pressed now and then. After each change the window's
// rules must hold: a size field keeps only what reads as a non-zero number, and a banner has no
// reflective face. After each Calculate the price and the description, or the
// complaint box, must be what the pricing core gives for the order the controls show, read from
// the browser's inputs, never through the program. A fixed seed (SIGNCALC_SEED gives another);
// a failure prints the seed and the step.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { rows } from './cases.mjs';
import { desktop, kinds, materials, startSession } from './harness.mjs';
import { pageWindow, screenReader } from './ways.mjs';

const seed = Number(process.env.SIGNCALC_SEED ?? 20270102);
const steps = 60;

let session;
before(async () => { session = await startSession({ accessible: true }); });
after(async () => { await session?.close(); });

// A small generator of its own, so that a seed gives the same walk everywhere.
function generator(s) {
    return () => {
        s = (s + 0x6d2b79f5) | 0;
        let t = Math.imul(s ^ (s >>> 15), 1 | s);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

test(`a random walk of ${steps} steps, seed ${seed}`, async () => {
    const { page, context } = await session.open({ permissions: ['clipboard-read',
                                                                  'clipboard-write'] });
    const reader = await screenReader(rows('form')[0].fields[0]);
    const window = pageWindow(page, reader);
    const random = generator(seed);
    const pick = (list) => list[Math.floor(random() * list.length)];
    const sizes = ['50', '100', '300', '123', '600', '', 'a', '0', '1000', '7x', '$'];
    const done = [];
    try {
        for (let step = 0; step < steps; ++step) {
            const material = String(Math.floor(random() * materials.length));
            const [way, control, value] = pick([
                ['mouse', 'RGMaterial', material], ['at-toggle', 'RGMaterial', material],
                ['keys', 'RGMaterial', pick(['{Up}', '{Down}'])],
                ['mouse', 'CBCO', ''], ['at-toggle', 'CBCO', ''], ['keys', 'CBCO', '{Space}'],
                ['mouse', pick(kinds), ''], ['at-toggle', pick(kinds), ''],
                ['keys', pick(kinds), pick(['{Up}', '{Down}', '{Left}', '{Right}'])],
                ['keys', pick(['EditWidth', 'EditHeight']), `{Home}{Shift+End}${pick(sizes)}`],
                ['ime', pick(['EditWidth', 'EditHeight']), pick(sizes)],
                ['drop', pick(['EditWidth', 'EditHeight']), pick(sizes)],
                ['paste', pick(['EditWidth', 'EditHeight']), pick(sizes)],
                ['calculate'], ['calculate'],
            ]);
            done.push(`${way} ${control ?? ''} ${value ?? ''}`.trim());
            const before = await window.state();
            // A disabled box takes no action; its press is the mouse's alone.
            if (control === 'CBCO' && !before.enabled && way !== 'mouse')
                continue;
            if (way !== 'calculate') {
                await window.change(way, control, value);
                if (way === 'at-toggle') { // the accessibility layer acts on its own time
                    const want = control === 'CBCO' ? (before.CBCO === 'yes' ? 'no' : 'yes')
                        : control === 'RGMaterial' ? value : control;
                    const end = Date.now() + 5000;
                    while (await window.shows(control) !== want && Date.now() < end)
                        await new Promise((resolve) => setTimeout(resolve, 30));
                }
                // A size field keeps only what reads as a non-zero number.
                const s = await window.state();
                const [read] = desktop([{ width: s.EditWidth, height: s.EditHeight }]);
                for (const [i, field] of ['EditWidth', 'EditHeight'].entries())
                    assert.ok(s[field] === '' || read.dimensions[i] !== 0,
                              `step ${step}: ${field} keeps ${JSON.stringify(s[field])}`);
                // A banner has no reflective face: the box is cleared and disabled, else enabled.
                const banner = s.RGMaterial === '1';
                assert.deepEqual([s.enabled, banner ? s.CBCO : 'any'],
                                 [!banner, banner ? 'no' : 'any'],
                                 `step ${step}: the reflective box, for ${JSON.stringify(s)}`);
                continue;
            }
            await window.calculate();
            const s = await window.state();
            const [expected] = desktop([{
                width: s.EditWidth, height: s.EditHeight, material: Number(s.RGMaterial),
                reflective: s.CBCO === 'yes', kind: kinds.indexOf(s.kind), separator: ',' }]);
            if (expected.complaints) {
                assert.ok(s.busy, `step ${step}: no complaint box for ${JSON.stringify(s)}`);
                await page.keyboard.press('Enter');
                await page.waitForSelector('dialog[open]', { state: 'detached' });
            } else {
                assert.ok(!s.busy, `step ${step}: a complaint box for ${JSON.stringify(s)}`);
                assert.deepEqual([s.price, s.description],
                                 [expected.price, expected.description.split('\r')[0]],
                                 `step ${step}, for the controls showing ${JSON.stringify(s)}`);
            }
        }
    } catch (e) {
        console.log(`seed ${seed}: failed after ${done.join('; ')}`);
        throw e;
    } finally {
        reader.close();
        await context.close();
    }
});

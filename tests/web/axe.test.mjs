// An accessibility audit of the page (axe-core, from tests/web/node_modules) in the states a
// person meets it in: at rest, priced, and with the complaint box open. Any breach of the WCAG
// 2.1 A and AA rules fails; what the stricter target-size rule says is printed for the README.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { startSession, user } from './harness.mjs';

const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                                 'utf8');

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// axe's run on the page as it is now: the violations of the rules tagged `tags`, and what
// the rule `rule` found anyway (passes and violations), for the report.
async function audit(page, tags) {
    await page.evaluate(axeSource);
    return page.evaluate(async (tags) => {
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags },
                                                        resultTypes: ['violations'] });
        return result.violations.map((v) => ({
            rule: v.id, impact: v.impact,
            nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary}`),
        }));
    }, tags);
}

const wcag21 = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

test('no WCAG 2.1 A or AA violation at rest, priced, and with the complaint box open', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    const states = {};
    states['at rest'] = await audit(page, wcag21);
    await act.price({ width: '120', height: '80', material: 2, reflective: true, kind: 2 });
    assert.notEqual(await page.locator('#EditPrice').inputValue(), '', 'the order is priced');
    states.priced = await audit(page, wcag21);
    await act.retype('#EditHeight', '');
    await act.click('#ButtonOK');
    await page.waitForSelector('#MessageBox[open]');
    states['the complaint box open'] = await audit(page, wcag21);
    await page.keyboard.press('Escape');
    // The target-size rule of WCAG 2.2 is not asked of the page; what it says goes to the output.
    for (const { rule, nodes } of await audit(page, ['wcag22aa']))
        for (const node of nodes)
            console.log(`# ${rule}: ${node.replace(/Fix any of the following:\s*/, '')
                .replace(/\s*\n\s*/g, '; ')}`);
    assert.deepEqual(states, { 'at rest': [], priced: [], 'the complaint box open': [] });
    await context.close();
});

// What assistive technology finds on the page: each control's role and name in Chromium's own
// accessibility tree, the checked and disabled states as they change, and the alert dialog.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { rows } from './cases.mjs';
import { materials, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

// Chromium's accessibility tree: every node that is not ignored, as role, name, its states and
// the id of its element.
async function tree(page) {
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const out = [];
    for (const node of nodes.filter((n) => !n.ignored)) {
        const props = Object.fromEntries((node.properties ?? []).map((p) => [p.name,
                                                                             p.value.value]));
        let id = null;
        if (node.backendDOMNodeId) {
            const { object } = await cdp.send('DOM.resolveNode',
                                              { backendNodeId: node.backendDOMNodeId });
            const { result } = await cdp.send('Runtime.callFunctionOn', {
                objectId: object.objectId, returnByValue: true,
                functionDeclaration: 'function () { return this.id || null; }',
            });
            id = result.value;
        }
        out.push({ role: node.role?.value, name: node.name?.value ?? '',
                   description: node.description?.value ?? '', id, ...props });
    }
    await cdp.detach();
    return out;
}

const one = (nodes, role, name) => {
    const found = nodes.filter((n) => n.role === role && n.name === name);
    assert.equal(found.length, 1, `${found.length} nodes ${role} "${name}"`);
    return found[0];
};

test('every control has its role and name', async () => {
    const { page, context } = await session.open();
    const nodes = await tree(page);
    for (const [name, id] of [['Ширина (см)', 'EditWidth'], ['Высота (см)', 'EditHeight'],
                              ['Цена', 'EditPrice']])
        assert.equal(one(nodes, 'textbox', name).id, id, name);
    assert.equal(one(nodes, 'textbox', 'Цена').readonly, true);
    assert.equal(one(nodes, 'button', 'Рассчитать').id, 'ButtonOK');
    assert.equal(one(nodes, 'checkbox', 'Светоотражающий').checked, 'false');
    // The kinds are named by the labels beside them; those labels are no controls of their own.
    for (const [name, id] of [['Схема движения', 'RadioButton1'],
                              ['Паспорт стройки', 'RadioButton2'],
                              ['Информационный щит', 'RadioButton3']])
        assert.equal(one(nodes, 'radio', name).id, id, name);
    assert.equal(one(nodes, 'radio', 'Схема движения').checked, 'true');
    materials.forEach((name, i) => {
        assert.equal(one(nodes, 'radio', name).checked, i === 0 ? 'true' : 'false', name);
    });
    // The link labels are links, in the page's list of them, named by their captions.
    const links = nodes.filter((n) => n.role === 'link').sort((a, b) => a.id.localeCompare(b.id));
    assert.deepEqual(links.map((n) => [n.name, n.id, n.focusable]),
                     [['Схема движения', 'Label1', true], ['Паспорт стройки', 'Label2', true],
                      ['Информационный щит', 'Label3', true],
                      ['Металлические каркасы', 'Label4', true]]);
    const groups = nodes.filter((n) => n.role === 'radiogroup').map((n) => n.id).sort();
    assert.deepEqual(groups, ['GroupBox1', 'RGMaterial']);
    assert.equal(nodes.filter((n) => n.role === 'radio').length, 8);
    // The controls no label names, by their own names.
    for (const { fields: [id, name] } of rows('name').filter((row) => row.web))
        assert.equal(one(nodes, 'textbox', name).id, id, name);
    assert.equal(nodes.find((n) => n.id === 'Memo').readonly, true, 'the description box');
    assert.ok(nodes.some((n) => n.role === 'RootWebArea' && n.name === 'Калькулятор щитов'));
    // The same through Playwright's reading of the roles, as a test of a screen reader's would.
    assert.equal(await page.getByRole('radio', { name: 'Схема движения', exact: true })
        .getAttribute('id'), 'RadioButton1');
    assert.equal(await page.getByRole('textbox', { name: 'Ширина (см)' }).getAttribute('id'),
                 'EditWidth');
    await context.close();
});

test('the tree follows the choices, and the complaint box is an alert dialog', async () => {
    const { page, context } = await session.open();
    const act = user(page);
    await act.click('#CBCO input');
    await act.chooseMaterial(1);
    let nodes = await tree(page);
    const box = one(nodes, 'checkbox', 'Светоотражающий');
    assert.equal(box.checked, 'false');
    assert.equal(box.disabled, true);
    assert.equal(one(nodes, 'radio', materials[1]).checked, 'true');

    await act.retype('#EditHeight', '');
    await act.click('#ButtonOK');
    await page.waitForSelector('#MessageBox[open]');
    nodes = await tree(page);
    const dialog = one(nodes, 'alertdialog', 'signcalc');
    assert.equal(dialog.id, 'MessageBox');
    assert.equal(dialog.modal, true);
    assert.equal(dialog.description.trim(), 'Высота щита менее 50 см');
    assert.equal(one(nodes, 'button', 'OK').id, 'MessageBoxOK');
    // While the box is open, the window behind it is out of the tree's reach.
    assert.equal(nodes.some((n) => n.id === 'ButtonOK'), false, 'the window is not inert');
    await page.keyboard.press('Escape');
    await context.close();
});

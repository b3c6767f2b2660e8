// The order description and its production note for each kind, material and size that decides
// one, with sizes typed in every form the fields keep; each the same text the desktop shows.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { asTextarea, desktop, shown, startSession, user } from './harness.mjs';

let session;
before(async () => { session = await startSession(); });
after(async () => { await session?.close(); });

const notes = {
    film: 'Для удобства наклеивания щит будет сделан из частей - шириной не более 1 метра',
    seams: 'На щите могут присутствовать сварные швы',
    plastic: 'Щит будет состоять из частей, так как максимальный размер пластика 3х2 метра',
    metal: 'Щит будет состоять из частей, так как максимальный размер металлического листа 240х120 см',
};
const withNote = (line, note) => (note ? `${line}\n\nP.S.\n${notes[note]}` : line);

// Keys that give the width (a text in braces is a key: {Home}), the height, material,
// reflective, kind, the first line of the description and its note.
const cases = [
    ['300', '200', 0, false, 0, 'Схема движения (300х200 см, пленка с ламинацией)', 'film'],
    ['100', '300', 0, false, 0, 'Схема движения (100х300 см, пленка с ламинацией)', null],
    ['101', '101', 0, false, 1, 'Паспорт стройки (101х101 см, пленка с ламинацией)', 'film'],
    ['301', '50', 2, true, 2,
     'Информационный щит (301х50 см, пластик 2мм, светоотражающий)', 'plastic'],
    ['200', '200', 3, false, 0, 'Схема движения (200х200 см, пластик 4мм)', null],
    ['201', '201', 3, false, 0, 'Схема движения (201х201 см, пластик 4мм)', 'plastic'],
    ['300', '200', 2, false, 1, 'Паспорт стройки (300х200 см, пластик 2мм)', null],
    ['50', '301', 2, false, 1, 'Паспорт стройки (50х301 см, пластик 2мм)', 'plastic'],
    ['240', '120', 4, false, 2, 'Информационный щит (240х120 см, оцинковка 0,8мм)', null],
    ['121', '121', 4, false, 2, 'Информационный щит (121х121 см, оцинковка 0,8мм)', 'metal'],
    ['241', '50', 4, true, 0,
     'Схема движения (241х50 см, оцинковка 0,8мм, светоотражающий)', 'metal'],
    ['151', '151', 1, false, 0, 'Схема движения (151х151 см, банерная ткань с люверсами)',
     'seams'],
    ['151', '150', 1, false, 1, 'Паспорт стройки (151х150 см, банерная ткань с люверсами)', null],
    ['300{Home}0', '200', 0, false, 0, 'Схема движения (0300х200 см, пленка с ламинацией)',
     'film'],
    ['12{Home}${End}C', '50', 0, false, 2,
     'Информационный щит ($12Cх50 см, пленка с ламинацией)', null],
    ['32{Home}$', '32{Home}x', 2, false, 0, 'Схема движения ($32хx32 см, пластик 2мм)', null],
    ['300{Home} ', '200', 0, false, 0, 'Схема движения ( 300х200 см, пленка с ламинацией)',
     'film'],
];

test('each order is described, with its production note where its size calls for one',
     async () => {
    const { page, context } = await session.open();
    const act = user(page);
    for (const [widthKeys, heightKeys, material, reflective, kind, line, note] of cases) {
        await act.price({ width: widthKeys, height: heightKeys, material, reflective, kind });
        const width = await page.locator('#EditWidth').inputValue();
        const height = await page.locator('#EditHeight').inputValue();
        const [expected] = desktop([{ width, height, material, reflective, kind }]);
        const { description } = await shown(page);
        assert.equal(description, withNote(line, note), `${width} × ${height}`);
        assert.equal(description, asTextarea(expected.description),
                     `${width} × ${height}: not what the desktop shows`);
    }
    await context.close();
});

test('the description box wraps long lines and shows no scroll bar', async () => {
    const { page, context } = await session.open();
    await user(page).click('#ButtonOK'); // the film note is longer than the box is wide
    const memo = await page.locator('#Memo').evaluate((m) => ({
        text: m.value, scrollWidth: m.scrollWidth, clientWidth: m.clientWidth,
        offsetWidth: m.offsetWidth, clientHeight: m.clientHeight, offsetHeight: m.offsetHeight,
    }));
    assert.match(memo.text, /шириной не более 1 метра$/);
    assert.ok(memo.scrollWidth <= memo.clientWidth, 'a line runs off to the right');
    assert.ok(memo.offsetWidth - memo.clientWidth <= 4, 'a vertical scroll bar');
    assert.ok(memo.offsetHeight - memo.clientHeight <= 4, 'a horizontal scroll bar');
    await context.close();
});

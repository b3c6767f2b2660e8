// The window's expectations, one case a row, from tests/cases/window.tsv: the rows every window
// suite reads (its header says what each kind's fields are); and the form library's, from
// tests/cases/library.tsv, for the page's program of the library's test forms. A row not meant for
// the page is still listed, and its test is skipped with the reason.

import { readFileSync } from 'node:fs';

const file = new URL('../cases/window.tsv', import.meta.url);
const libraryFile = new URL('../cases/library.tsv', import.meta.url);

function parse(text, name = 'window.tsv') {
    const rows = [];
    text.split('\n').forEach((content, i) => {
        content = content.replace(/\r$/, '');
        if (!content || content.startsWith('#'))
            return;
        const [kind, backends, ...fields] = content.split('\t').map((f) =>
            f.length >= 2 && f.startsWith('"') && f.endsWith('"') ? f.slice(1, -1) : f);
        if (backends === undefined)
            throw new Error(`${name}:${i + 1}: no backends`);
        const line = i + 1;
        rows.push({
            kind, line, fields,
            where: `${name}:${line}`,
            web: backends === 'all' || backends.split(',').includes('web'),
        });
    });
    return rows;
}

const all = parse(readFileSync(file, 'utf8'));
const library = parse(readFileSync(libraryFile, 'utf8'), 'library.tsv');

// Every row of one kind, in the file's order.
export function rows(kind, table = all) {
    const found = table.filter((row) => row.kind === kind);
    if (!found.length)
        throw new Error(`${table === all ? 'window' : 'library'}.tsv has no rows of kind ${kind}`);
    return found;
}

// Every row of one kind of the library's cases.
export const libraryRows = (kind) => rows(kind, library);

// The rows of one kind that are for the page, in the file's order.
export const forThePage = (kind) => rows(kind).filter((row) => row.web);

// A test's options for a row: skipped, and saying why, when the row is not for the page.
export const applies = (row) => ({ skip: !row.web && `${row.where} is not for the page` });

export function yes(field, row) {
    if (field !== 'yes' && field !== 'no')
        throw new Error(`${row.where}: "${field}" is neither yes nor no`);
    return field === 'yes';
}

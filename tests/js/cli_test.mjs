// The package answers as tavelnor-lookup does, read from the command line's own output: readPlate
// against --json on its benchmark's list of plates of every kind, describePlate against --kind,
// lookupPlate against the default form and lookupPlace against --place on a mixed list (plates,
// their starts, places, texts that are no plate or match nothing), and findPlates against
// --find --json on its benchmark's text with plates.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const tavelnor = await import(pathToFileURL(join(process.env.TAVELNOR_JS_PACKAGE, 'index.mjs')));
const LOOKUP = process.env.TAVELNOR_LOOKUP;

function run(program, args, input) {
    const result = spawnSync(program, args, { input, encoding: 'utf8', maxBuffer: 1 << 30 });
    assert.ok(result.status !== null && result.status <= 2, `${program} ${args.join(' ')}: ${result.stderr}`);
    return result;
}

function lines(text) {
    return text.split('\n').filter((line) => line !== '');
}

// The command line's benchmark list, whole: two million plates of every kind.
const plates = lines(run(process.env.TAVELNOR_PLATES, ['2000000', '--kinds']).stdout);

// Every way a text can be answered, each query once and none blank or with a tab or a line break
// (a list skips blank lines).
const mixed = [
    ...new Set([
        ...plates.slice(0, 4000),
        ...plates.slice(0, 300).map((plate) => plate.slice(0, 2)),
        ...plates.slice(0, 300).map((plate) => plate.slice(0, 4)),
        ...'京沪粤鲁川藏'.split('').flatMap((p) => [p, p + '·', p + ' b', p + 'Ｂ', p + 'Ｂ12345', p + 'I', p + 'Z', p + 'Z00000']),
        '青岛', '四川省', '北京', '广东', '深圳市', '港澳', '火星', '市', '（粤）', 'abc', '12345', 'WJ', '使', '应急', '民航',
        'WJ粤1006X', '京X2345应急', '189001使', '民航B9016', '粤Z1234港', 'VA12345', '粤B1O345', '京A12345警', '粤BD1234',
        '粤B\u{1F600}12345', '\u{1F600}', '粤 \u{20000}1', '粤B12345😀', '·', '\u3000粤B12345',
        '粤' + 'B'.repeat(5000), ' '.repeat(5000) + 'WJ粤1006X', '青岛' + ' '.repeat(5000),
    ]),
];

test('readPlate gives the object --json writes, for every plate of the list', () => {
    const written = lines(run(LOOKUP, ['--json'], plates.join('\n') + '\n').stdout);
    assert.equal(written.length, plates.length);
    // Parsed, each line is the object; written again in its own order, it is the line itself
    // (a plate needs no escape), so that two million compare in seconds. The first that
    // differs is compared as objects, for a message that shows where.
    plates.forEach((plate, i) => {
        if (JSON.stringify(tavelnor.readPlate(plate)) !== written[i])
            assert.deepEqual(tavelnor.readPlate(plate), JSON.parse(written[i]), plate);
    });
    // The shortcut cannot pass what the parsed objects would not: the lines are their own JSON.
    for (const line of written.slice(0, 1000))
        assert.equal(JSON.stringify(JSON.parse(line)), line);
});

test('readPlate, describePlate, lookupPlate and lookupPlace answer the mixed list as the command line does', () => {
    const input = mixed.join('\n') + '\n';
    // --json: an object a query; the query of a text longer than the command line reads is cut.
    const json = lines(run(LOOKUP, ['--json'], input).stdout).map((line) => JSON.parse(line));
    assert.equal(json.length, mixed.length);
    mixed.forEach((text, i) => assert.deepEqual({ ...tavelnor.readPlate(text), query: json[i].query }, json[i], text.slice(0, 20)));

    // --kind: QUERY<TAB>KIND<TAB>LINE, a row for each region line (one with none).
    const kindRows = lines(run(LOOKUP, ['--kind'], input).stdout).map((row) => row.split('\t'));
    let at = 0;
    mixed.forEach((text, i) => {
        assert.equal(tavelnor.describePlate(text), kindRows[at][1], text.slice(0, 20));
        at += Math.max(1, json[i].lines.length);
    });
    assert.equal(at, kindRows.length);

    // The default form: QUERY<TAB>LINE rows, QUERY<TAB> for no match, no row and a message
    // naming the line for a text that is no plate.
    const plain = run(LOOKUP, [], input);
    const notPlates = new Set([...plain.stderr.matchAll(/line (\d+): not a plate/g)].map((m) => Number(m[1]) - 1));
    const rows = lines(plain.stdout).map((row) => row.split('\t'));
    at = 0;
    mixed.forEach((text, i) => {
        let expected = null;
        if (!notPlates.has(i)) {
            expected = [];
            // A text longer than the command line reads is shown cut in its rows.
            const shown = rows[at][0];
            assert.ok(text.startsWith(shown.replace(/\uFFFD.*$/u, '')), `row ${at} for ${text.slice(0, 20)}`);
            while (at < rows.length && rows[at][0] === shown) {
                if (rows[at][1] !== '')
                    expected.push(rows[at][1]);
                ++at;
            }
        }
        assert.deepEqual(tavelnor.lookupPlate(text), expected, text.slice(0, 20));
    });
    assert.equal(at, rows.length);

    // --place --json: {query, lines}.
    const places = lines(run(LOOKUP, ['--place', '--json'], input).stdout).map((line) => JSON.parse(line));
    mixed.forEach((text, i) => assert.deepEqual(tavelnor.lookupPlace(text), places[i].lines, text.slice(0, 20)));
});

test('findPlates finds what --find --json finds, where it finds it', () => {
    const text = run(process.env.TAVELNOR_TEXT, ['1000000', '3']).stdout +
        '看到😀粤B·D12345了\nID粤B12345X9 GB 50016-2014 WJ粤1006X、189001使\n京X2345应急' + '\n';
    const found = lines(run(LOOKUP, ['--find', '--json'], text).stdout).map((line) => JSON.parse(line));
    assert.ok(found.length > 1000, `${found.length} plates`);
    // Line and column (characters from 1) to an index in string units.
    const lineStarts = [0];
    for (let i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1))
        lineStarts.push(i + 1);
    const expected = found.map(({ line, column, ...rest }) => {
        let index = lineStarts[line - 1];
        for (let c = 1; c < column; ++c)
            index += text.codePointAt(index) > 0xffff ? 2 : 1;
        return { index, length: rest.query.length, ...rest };
    });
    assert.deepEqual(tavelnor.findPlates(text), expected);
});

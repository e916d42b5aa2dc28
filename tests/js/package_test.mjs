// The package in Node as a program meets it: what it says to a value that is not a string, that
// no string makes it throw and that odd texts get the lookup library's own answers
// (reference.cpp), texts of ten megabytes, the module's memory over a million calls, every way
// of loading it, and the size of what a browser loads.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const dir = process.env.TAVELNOR_JS_PACKAGE;
const wasmBytes = readFileSync(join(dir, 'lookups.wasm'));

// The module's memory, seen from outside the package: its instance is caught as it is made.
const made = [];
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async (...args) => {
    const result = await instantiate.apply(WebAssembly, args);
    made.push(result.instance ?? result);
    return result;
};
const esm = await import(pathToFileURL(join(dir, 'index.mjs')));
WebAssembly.instantiate = instantiate;
assert.equal(made.length, 1, 'index.mjs makes one instance');
const memory = made[0].exports.memory;
const cjs = createRequire(import.meta.url)(join(dir, 'index.cjs'));
const core = await import(pathToFileURL(join(dir, 'core.mjs')));

const TEXT_FUNCTIONS = ['readPlate', 'describePlate', 'findPlates', 'lookupPlate', 'lookupPlace', 'typing', 'formatPlate'];
const PAIR = '\u{1F600}';

// The lookup library's answers for each text, by function (reference.cpp).
function reference(texts) {
    const input = texts
        .map((text) => Array.from({ length: text.length }, (_, i) => text.charCodeAt(i).toString(16).padStart(4, '0')).join(''))
        .join('\n');
    const run = spawnSync(process.env.TAVELNOR_JS_REFERENCE, { input: input + '\n', maxBuffer: 1 << 28, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return run.stdout.trimEnd().split('\n').map((line) => JSON.parse(line));
}

function answers(lookups, text) {
    return Object.fromEntries(TEXT_FUNCTIONS.map((name) => [name, lookups[name](text)]));
}

test('a value that is not a string is refused with a TypeError that says so', () => {
    const values = [undefined, null, 42, 12345n, true, {}, [], ['粤B12345'], new String('粤B12345'), Symbol('粤B12345'), () => '粤B12345'];
    for (const [entry, lookups] of [['index.mjs', esm], ['index.cjs', cjs]]) {
        for (const name of TEXT_FUNCTIONS) {
            for (const value of values) {
                assert.throws(
                    () => lookups[name](value),
                    (error) => error instanceof TypeError && /must be a string/.test(error.message) && error.message.includes(name),
                    `${entry} ${name}(${typeof value})`,
                );
            }
        }
    }
});

// Before the long texts below, which leave the memory they grew free for anything after them.
test('the module\'s memory does not grow over a million calls', () => {
    // Every kind of answer, every line set and kind line once, so that what is made once is made.
    const texts = [];
    const provinces = esm.plateCharacters().slice(0, 31);
    for (const p of provinces) {
        for (const letter of 'ABCDEFGHJKLMNPQRSTUVWXYZb1O·\uD800' + PAIR)
            texts.push(p + letter + '12345', p + letter + 'D1234', p + letter + '123', p + letter);
        texts.push(p, 'WJ' + p + '1006X', p + 'Z1234港', p + 'A1234学', '刚才' + p + 'B12345了');
    }
    texts.push('189001使', '民航B9016', 'VA12345', '青岛', '四川省', '', '\0', 'x'.repeat(20000));
    const call = (i) => {
        const text = texts[i % texts.length];
        switch (i % 8) {
        case 0:
            return esm.describePlate(text);
        case 1:
            return esm.findPlates(text);
        case 2:
            return esm.lookupPlate(text);
        case 3:
            return esm.lookupPlace(text);
        case 4:
            return esm.typing(text);
        case 5:
            return esm.formatPlate(text);
        default:
            return esm.readPlate(text);
        }
    };
    for (let i = 0; i < texts.length * 8; ++i)
        call(i);
    const before = memory.buffer.byteLength;
    for (let i = 0; i < 1e6; ++i)
        call(i * 7919);
    assert.equal(memory.buffer.byteLength, before);
});

// Texts that have broken text handling elsewhere. Each is also read by the library itself.
const ODD_TEXTS = {
    empty: '',
    NUL: '\0',
    'NUL inside a plate': '粤B\u000012345',
    'NUL after a plate': '粤B12345\0',
    'lone high surrogate': '\uD800',
    'lone low surrogate': '\uDC00',
    'lone high as the letter': '粤\uD800' + '12345',
    'lone low as the letter': '粤\uDFFF12345',
    'lone high at the end': '粤B12345\uDBFF',
    'low then high': '\uDC00\uD800',
    emoji: PAIR,
    'emoji as the letter': '粤' + PAIR + '12345',
    'emoji before a plate': PAIR + '粤B12345',
    'plate between emoji': PAIR + '刚才粤BD12345' + PAIR,
    'right-to-left marks': '\u200F粤B12345\u200E',
    'right-to-left override': '\u202E粤B12345\u202C',
    'U+FFFF': '\uFFFF',
    'U+FFFF in a plate': '粤B1234\uFFFF',
    'U+FFFE': '\uFFFE粤B12345',
    'byte order mark': '\uFEFF粤B12345',
    'full-width': 'ＷＪ粤１００６Ｘ',
    'lower case': '粤bd12345',
    separators: '粤 · B - 12345',
    'line breaks': '粤B12345\n京A12345\r\n',
    'at the limit': 'a'.repeat(4096),
    'one past the limit': 'a'.repeat(4097),
    'abbreviations past the limit': '粤'.repeat(1366),
    'a plate past the limit': '粤B123' + '\uD800'.repeat(1400),
    // Longer than the pieces the package hands over.
    'separators then a plate': ' '.repeat(20000) + '粤B12345',
    'separators then an armed police plate': '·'.repeat(40000) + 'WJ粤1006X',
    'a plate across two pieces': 'x'.repeat(16380) + '粤B12345',
    'a pair across two pieces': 'x'.repeat(16383) + PAIR + '粤B12345',
    // Read as one character the pair makes no shape; as two, one character too many.
    'a pair across two pieces after the start of a plate': '粤B1234' + ' '.repeat(16377) + PAIR,
    'plates in a long message': ('刚才那辆粤BD12345的车又来了，' + PAIR).repeat(3000),
};

test('no string throws, and odd texts get the lookup library\'s answers', () => {
    const names = Object.keys(ODD_TEXTS);
    const expected = reference(Object.values(ODD_TEXTS));
    names.forEach((name, i) => {
        const text = ODD_TEXTS[name];
        const { plateCharacters, ...each } = expected[i];
        assert.deepEqual(answers(esm, text), each, name);
        assert.deepEqual(answers(cjs, text), each, name + ' (CommonJS)');
    });
    assert.equal(esm.plateCharacters(), expected[0].plateCharacters);
    assert.equal(cjs.plateCharacters(), expected[0].plateCharacters);
});

test('a text of ten megabytes is answered, and every plate in it found', () => {
    const block = '的'.repeat(990) + '粤B12345' + '，';
    const blocks = Math.ceil(10e6 / block.length);
    const text = block.repeat(blocks);
    const found = esm.findPlates(text);
    // The text went in in pieces: the module's memory did not grow with it (it is 20 MB of UTF-16).
    assert.ok(memory.buffer.byteLength < 8 * 1024 * 1024, `the module's memory is ${memory.buffer.byteLength} bytes`);
    assert.equal(found.length, blocks);
    found.forEach((plate, i) => {
        assert.equal(plate.index, i * block.length + 990);
        assert.equal(plate.query, '粤B12345');
    });
    const reading = esm.readPlate(text);
    assert.equal(reading.query, text);
    assert.equal(reading.valid, false);
    assert.equal(reading.province, null);
    assert.deepEqual(reading.lines, []);
    assert.equal(esm.lookupPlate(text), null);
    assert.deepEqual(esm.lookupPlace(text), []);
    assert.equal(esm.typing(text).state, 'impossible');
    assert.equal(esm.formatPlate(text), null);
    assert.equal(typeof esm.describePlate(text), 'string');

    // Ten megabytes of separators around a plate are that plate.
    const spaced = ' '.repeat(5e6) + '粤B·12345' + '\u3000'.repeat(5e6);
    assert.deepEqual(
        { ...esm.readPlate(spaced), query: null },
        { query: null, kind: 'ordinary', valid: true, problem: null, province: '粤', provinceName: '广东省', lines: ['粤B广东省（粤）深圳市'], size: null, electric: null },
    );
    assert.equal(esm.typing(spaced).state, 'whole');
    assert.deepEqual(esm.lookupPlate(spaced), null);
    // Only typing and formatPlate take a text whole (its UTF-16 once); the rest take pieces.
    const bytes = memory.buffer.byteLength;
    console.log('the module\'s memory after the long texts:', bytes, 'bytes');
    assert.ok(bytes < 64 * 1024 * 1024, `the module's memory is ${bytes} bytes`);
    assert.ok(bytes <= 2 * spaced.length + 4 * 1024 * 1024, `the module's memory is ${bytes} bytes`);
});

test('readPlate shares one frozen array of lines between readings alike', () => {
    const first = esm.readPlate('粤B12345').lines;
    assert.equal(Object.isFrozen(first), true);
    assert.equal(esm.readPlate('粤B·54321').lines, first);
    assert.equal(esm.findPlates('看到粤BD12345')[0].lines, first);
    assert.notEqual(esm.readPlate('粤A12345').lines, first);
});

test('tavelnor/core loads the module from an address, a Response, bytes or a compiled module', async (t) => {
    const wasm = (type) => (request, response) => {
        if (request.url !== '/lookups.wasm') {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'content-type': type }).end(wasmBytes);
    };
    const serve = async (type) => {
        const server = createServer(wasm(type));
        await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
        t.after(() => server.close());
        return `http://127.0.0.1:${server.address().port}`;
    };
    const right = await serve('application/wasm');
    const wrong = await serve('application/octet-stream');
    const module = new WebAssembly.Module(wasmBytes);
    const sources = {
        'an address': right + '/lookups.wasm',
        'a URL': new URL('/lookups.wasm', right),
        'a URL sent with another type': new URL('/lookups.wasm', wrong),
        'a Response': await fetch(right + '/lookups.wasm'),
        'a Promise of a Response': fetch(wrong + '/lookups.wasm'),
        'an ArrayBuffer': wasmBytes.buffer.slice(wasmBytes.byteOffset, wasmBytes.byteOffset + wasmBytes.length),
        'a typed array': new Uint8Array(wasmBytes),
        'a DataView': new DataView(wasmBytes.buffer, wasmBytes.byteOffset, wasmBytes.length),
        'a WebAssembly.Module': module,
    };
    for (const [name, source] of Object.entries(sources)) {
        const lookups = await core.load(source);
        assert.deepEqual(lookups.readPlate('粤BD12345'), esm.readPlate('粤BD12345'), name);
    }
    assert.deepEqual(core.loadSync(wasmBytes).findPlates('京A12345'), esm.findPlates('京A12345'));
    assert.deepEqual(core.loadSync(module).typing('京A'), esm.typing('京A'));
    await assert.rejects(core.load(right + '/missing.wasm'), /HTTP 404/);
    await assert.rejects(core.load(42), TypeError);
    assert.throws(() => core.loadSync(right), TypeError);
});

test('the files a browser loads, the keyboard included, take at most 40 KB with gzip', () => {
    const files = ['index.browser.mjs', 'core.mjs', 'lookups.wasm', 'keyboard.mjs'];
    const sizes = Object.fromEntries(files.map((f) => [f, gzipSync(readFileSync(join(dir, f))).length]));
    const total = Object.values(sizes).reduce((a, b) => a + b, 0);
    console.log('gzip sizes:', JSON.stringify(sizes), 'total', total);
    assert.ok(total <= 40 * 1024, `${total} bytes`);
});

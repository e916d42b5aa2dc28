// tavelnor/core: the package's functions over a lookups.wasm the caller hands over. Every answer
// comes from the module (web/PackageLookups.cpp, over lookup/): this file holds no rule and no
// text of the plates, it moves code units in and numbers and texts out.
//
// The one source of the package's functions: scripts/js.sh makes core.cjs from it, and
// index.mjs and index.cjs load it.

// Texts longer than this are handed over in pieces of this many code units: reading them and
// finding plates in them takes no more of the module's memory than one piece.
const PIECE = 16384;
// The module's fixed texts by kind (tvp_text).
const TEXT = {
    kindCode: 0,
    problemCode: 1,
    abbreviation: 2,
    provinceName: 3,
    tableLine: 4,
    sizeCode: 5,
    typingState: 6,
    plateCharacters: 7,
    problemPhrase: 9,
    plateKey: 10,
};
// A reading packed into one number by the module: its fields (see PackageLookups.cpp).
const KIND_LINE_BITS = 0x7ffff; // everything a kind line can depend on
const LINES_SHIFT = 19;

function notString(name, value) {
    return new TypeError(`${name}: the text must be a string, not ${value === null ? 'null' : typeof value}`);
}

// The eight functions over an instance of the module; `growth.grown` is called when its memory grows.
function lookups(instance, growth) {
    const exports = instance.exports;
    const memory = exports.memory;
    let u16 = new Uint16Array(memory.buffer);
    let i32 = new Int32Array(memory.buffer);
    let u32 = new Uint32Array(memory.buffer);
    // Re-made only when the module's memory grows (it says so through its import).
    growth.grown = () => {
        u16 = new Uint16Array(memory.buffer);
        i32 = new Int32Array(memory.buffer);
        u32 = new Uint32Array(memory.buffer);
    };
    exports._initialize();

    let room = exports.tvp_buffer(PIECE) >>> 1;
    let roomUnits = PIECE;
    if (exports.tvp_limit() > PIECE)
        throw new Error('lookups.wasm: its query limit is longer than the pieces it is given');

    const decoder = new TextDecoder('utf-16le');
    // The last answer's text, or null for a length below zero.
    function outText(length) {
        if (length < 0)
            return null;
        const at = exports.tvp_out() >>> 1;
        return length < 16
            ? String.fromCharCode.apply(null, u16.subarray(at, at + length))
            : decoder.decode(u16.subarray(at, at + length));
    }
    function outLines(length) {
        if (length < 0)
            return null;
        return length === 0 ? [] : outText(length).split('\n');
    }
    function texts(kind, nullFirst) {
        const all = [];
        for (let i = 0, length; (length = exports.tvp_text(kind, i)) >= 0; ++i)
            all.push(nullFirst && i === 0 ? null : outText(length));
        return all;
    }

    const kinds = texts(TEXT.kindCode, false);
    const problems = texts(TEXT.problemCode, true);
    // By province + 1: index 0 is none.
    const abbreviations = [null].concat(texts(TEXT.abbreviation, false));
    const provinceNames = [null].concat(texts(TEXT.provinceName, false));
    const tableLines = texts(TEXT.tableLine, false);
    const sizes = texts(TEXT.sizeCode, true);
    const typingStates = texts(TEXT.typingState, false);
    const characters = outText(exports.tvp_text(TEXT.plateCharacters, 0));
    const phrases = texts(TEXT.problemPhrase, true);
    const keyTexts = texts(TEXT.plateKey, false);
    const electrics = [null, false, true];

    // A set of lines by the module's id, made once and shared: the ids are bounded by the table.
    const lineSets = [];
    function linesOf(id) {
        let lines = lineSets[id];
        if (lines === undefined) {
            const count = exports.tvp_lines(id);
            const at = exports.tvp_ints() >>> 2;
            lines = [];
            for (let i = 0; i < count; ++i)
                lines.push(tableLines[i32[at + i]]);
            lineSets[id] = lines = Object.freeze(lines);
        }
        return lines;
    }
    // Kind lines by the part of a packed reading they depend on (bounded the same way).
    const kindLines = new Map();
    function kindLineOf(packed) {
        const key = packed & KIND_LINE_BITS;
        let line = kindLines.get(key);
        if (line === undefined) {
            line = outText(exports.tvp_kind_line(key));
            kindLines.set(key, line);
        }
        return line;
    }

    // Writes a text of at most roomUnits units into the module's room; its length.
    function put(text, from, length) {
        const units = u16;
        for (let i = 0; i < length; ++i)
            units[room + i] = text.charCodeAt(from + i);
        return length;
    }
    function resize(units) {
        room = exports.tvp_buffer(units) >>> 1;
        roomUnits = units;
    }
    // Hands a text over: its length when whole, -1 when given in pieces to the reader.
    function give(text) {
        const length = text.length;
        if (length <= roomUnits)
            return put(text, 0, length);
        let from = 0;
        while (from < length) {
            let end = Math.min(from + PIECE, length);
            // A surrogate pair stays in one piece.
            if (end < length && (text.charCodeAt(end - 1) & 0xfc00) === 0xd800)
                --end;
            exports.tvp_fold(put(text, from, end - from), from === 0 ? 1 : 0);
            from = end;
        }
        return -1;
    }
    // A text the module must have whole, however long.
    function withWhole(text, ask) {
        if (text.length <= roomUnits)
            return ask(put(text, 0, text.length));
        resize(text.length);
        try {
            return ask(put(text, 0, text.length));
        } finally {
            resize(PIECE);
        }
    }

    function report(query, packed) {
        const province = (packed >>> 8) & 31;
        const problem = packed & 15;
        return {
            query,
            kind: problem === 0 ? kinds[(packed >>> 4) & 15] : null,
            valid: problem === 0,
            problem: problems[problem],
            province: abbreviations[province],
            provinceName: provinceNames[province],
            lines: linesOf(packed >>> LINES_SHIFT),
            size: sizes[(packed >>> 15) & 3],
            electric: electrics[(packed >>> 17) & 3],
        };
    }

    function readPlate(text) {
        if (typeof text !== 'string')
            throw notString('readPlate', text);
        return report(text, exports.tvp_read(give(text)));
    }

    function describePlate(text) {
        if (typeof text !== 'string')
            throw notString('describePlate', text);
        return kindLineOf(exports.tvp_read(give(text)));
    }

    function lookupPlate(text) {
        if (typeof text !== 'string')
            throw notString('lookupPlate', text);
        return outLines(exports.tvp_plate(give(text)));
    }

    function lookupPlace(text) {
        if (typeof text !== 'string')
            throw notString('lookupPlace', text);
        return outLines(exports.tvp_place(give(text)));
    }

    function findPlates(text) {
        if (typeof text !== 'string')
            throw notString('findPlates', text);
        const found = [];
        const length = text.length;
        let from = 0;
        do {
            const end = Math.min(from + PIECE, length);
            const count = exports.tvp_find(put(text, from, end - from), (from === 0 ? 1 : 0) | (end === length ? 2 : 0));
            let at = exports.tvp_ints() >>> 2;
            let folded = exports.tvp_out() >>> 1;
            for (let i = 0; i < count; ++i, at += 4) {
                const start = u32[at];
                const stop = u32[at + 1];
                const packed = i32[at + 2];
                const plateLength = i32[at + 3];
                const plate = String.fromCharCode.apply(null, u16.subarray(folded, folded + plateLength));
                folded += plateLength;
                const province = (packed >>> 8) & 31;
                found.push({
                    index: start,
                    length: stop - start,
                    query: text.slice(start, stop),
                    plate,
                    kind: kinds[(packed >>> 4) & 15],
                    valid: true,
                    problem: null,
                    province: abbreviations[province],
                    provinceName: provinceNames[province],
                    lines: linesOf(packed >>> LINES_SHIFT),
                    size: sizes[(packed >>> 15) & 3],
                    electric: electrics[(packed >>> 17) & 3],
                });
            }
            from = end;
        } while (from < length);
        return found;
    }

    function typing(text) {
        if (typeof text !== 'string')
            throw notString('typing', text);
        return withWhole(text, (units) => {
            const out = outText(exports.tvp_typing(units));
            const at = exports.tvp_ints() >>> 2;
            const fields = i32.subarray(at, at + 10);
            const [state, kind, problem, from, to, reach, open, nextLength, keyCount, laterCount] = fields;
            const lengths = [];
            for (let n = 0; n < 32; ++n) {
                if (reach & (1 << n))
                    lengths.push(n);
            }
            const keys = [];
            for (let i = 0; i < keyCount + laterCount; ++i)
                keys.push(keyTexts[i32[at + 10 + i]]);
            return {
                state: typingStates[state],
                next: out.slice(0, nextLength),
                lengths,
                kind: kind < 0 ? null : kinds[kind],
                kinds: kinds.filter((_, n) => open & (1 << n)),
                from: from < 0 ? null : from,
                problem: problem < 0 ? null : problems[problem],
                folded: out.slice(nextLength),
                refused: from < 0 ? null : text.slice(from, to),
                reason: problem < 0 ? null : phrases[problem],
                keys: keys.slice(0, keyCount),
                later: keys.slice(keyCount),
            };
        });
    }

    function formatPlate(text) {
        if (typeof text !== 'string')
            throw notString('formatPlate', text);
        return withWhole(text, (units) => outText(exports.tvp_format(units)));
    }

    function plateCharacters() {
        return characters;
    }

    return { readPlate, describePlate, findPlates, lookupPlate, lookupPlace, typing, formatPlate, plateCharacters };
}

function imports(growth) {
    return {
        env: { emscripten_notify_memory_growth: () => growth.grown() },
        wasi_snapshot_preview1: {
            proc_exit: (code) => {
                throw new Error('lookups.wasm ended: ' + code);
            },
        },
    };
}

function isBytes(source) {
    return source instanceof ArrayBuffer || ArrayBuffer.isView(source);
}

// WebAssembly takes an ArrayBuffer or a typed array, not a DataView.
function bytesOf(source) {
    return source instanceof DataView ? new Uint8Array(source.buffer, source.byteOffset, source.byteLength) : source;
}

/** The functions over a lookups.wasm given as bytes or as a compiled WebAssembly.Module, at once. */
export function loadSync(source) {
    let module;
    if (source instanceof WebAssembly.Module)
        module = source;
    else if (isBytes(source))
        module = new WebAssembly.Module(bytesOf(source));
    else
        throw new TypeError('loadSync: lookups.wasm must be given as bytes or a WebAssembly.Module');
    const growth = {};
    return lookups(new WebAssembly.Instance(module, imports(growth)), growth);
}

// A Response: compiled as it streams in; a server that sends another type than application/wasm
// defeats that, and the same response's bytes are compiled instead.
async function fromResponse(response, growth) {
    if (!response.ok)
        throw new Error(`lookups.wasm: HTTP ${response.status} from ${response.url}`);
    if (typeof WebAssembly.instantiateStreaming === 'function') {
        try {
            return (await WebAssembly.instantiateStreaming(response.clone(), imports(growth))).instance;
        } catch {
            // the bytes below
        }
    }
    const bytes = await response.arrayBuffer();
    return (await WebAssembly.instantiate(bytes, imports(growth))).instance;
}

/**
 * The functions over a lookups.wasm given as its address (a URL or a string, fetched), a Response
 * or a Promise of one, its bytes or a compiled WebAssembly.Module.
 */
export async function load(source) {
    source = await source;
    const growth = {};
    let instance;
    if (source instanceof WebAssembly.Module)
        instance = await WebAssembly.instantiate(source, imports(growth));
    else if (isBytes(source))
        instance = (await WebAssembly.instantiate(bytesOf(source), imports(growth))).instance;
    else if (typeof source === 'string' || source instanceof URL)
        instance = await fromResponse(await fetch(source), growth);
    else if (typeof Response !== 'undefined' && source instanceof Response)
        instance = await fromResponse(source, growth);
    else
        throw new TypeError('load: lookups.wasm must be given as an address, a Response, bytes or a WebAssembly.Module');
    return lookups(instance, growth);
}

// What a user's TypeScript does with the package's answers: every function called, and each
// result used as its declared type says. types_test.py puts it after esm.mts's imports or
// cjs.cts's (`t` the package, `core` its core entry) and compiles each with tsc --strict
// --noEmit. A declaration that is wrong fails the compile, and so does one that says too little
// (any, a missing null): each line marked @ts-expect-error must stay an error.

// readPlate: the object --json prints.
const reading = t.readPlate('粤B12345');
const query: string = reading.query;
const kind: string | null = reading.kind;
const valid: boolean = reading.valid;
const problem: string | null = reading.problem;
const province: string | null = reading.province;
const provinceName: string | null = reading.provinceName;
const lines: readonly string[] = reading.lines;
const size: string | null = reading.size;
const electric: boolean | null = reading.electric;
// @ts-expect-error: the text is a string
t.readPlate(42);
// @ts-expect-error: valid is true or false
const validText: string = reading.valid;
// @ts-expect-error: the kind is null when the text is no plate
const kindAlways: string = reading.kind;

// describePlate: one line.
const described: string = t.describePlate('京A1234学');
// @ts-expect-error: a line, not lines
const describedLines: readonly string[] = t.describePlate('京A1234学');

// findPlates: where each plate stands in the text, and its reading.
for (const found of t.findPlates('今天在停车场看到粤B·D12345')) {
    const at: number = found.index;
    const length: number = found.length;
    const written: string = found.query;
    const plate: string = found.plate;
    const foundKind: string | null = found.kind;
    const foundValid: boolean = found.valid;
    const foundLines: readonly string[] = found.lines;
    // @ts-expect-error: an index into the text, not a line and column
    const column: number = found.column;
}

// lookupPlate: the lines, none, or null for no plate at all.
const plateLines: readonly string[] | null = t.lookupPlate('粤B');
// @ts-expect-error: null where the text is no plate
const plateLinesAlways: readonly string[] = t.lookupPlate('粤B');

// lookupPlace: the lines, or none.
const placeLines: readonly string[] = t.lookupPlace('青岛');
// @ts-expect-error: lines of text
const placeCount: number = t.lookupPlace('青岛');

// typing: one of three states, what may come next, the lengths left.
const typed = t.typing('粤Z1234');
const state: 'whole' | 'partial' | 'impossible' = typed.state;
const next: string = typed.next;
const lengths: readonly number[] = typed.lengths;
const typedKind: string | null = typed.kind;
const from: number | null = typed.from;
const typedProblem: string | null = typed.problem;
const kept: string = typed.folded;
const refused: string | null = typed.refused;
const reason: string | null = typed.reason;
const keys: string[] = typed.keys;
const later: string[] = typed.later;
const openKinds: string[] = typed.kinds;
// @ts-expect-error: one of three states
const partialOnly: 'partial' = typed.state;
// @ts-expect-error: from is null unless the text cannot become a plate
const fromAlways: number = typed.from;

// formatPlate: the display form, or null.
const shown: string | null = t.formatPlate('粤B12345');
// @ts-expect-error: null when the text is no plate
const shownAlways: string = t.formatPlate('粤B12345');

// plateCharacters: one string.
const characters: string = t.plateCharacters();
// @ts-expect-error: a string of characters, not an array
const characterList: readonly string[] = t.plateCharacters();

// The core entry: the same eight functions, from an address, a response, bytes or a module.
type Functions = Pick<typeof t, 'readPlate' | 'describePlate' | 'findPlates' | 'lookupPlate' | 'lookupPlace' |
    'typing' | 'formatPlate' | 'plateCharacters'>;
const fromBytes: Functions = core.loadSync(new Uint8Array(8));
const fromModule: Functions = core.loadSync(new WebAssembly.Module(new Uint8Array(8)));
const loading: Promise<Functions>[] = [
    core.load('lookups.wasm'),
    core.load(new URL('https://example.invalid/lookups.wasm')),
    core.load(fetch('lookups.wasm')),
    core.load(new Response(new ArrayBuffer(8))),
    core.load(new ArrayBuffer(8)),
    core.load(new DataView(new ArrayBuffer(8))),
];
// @ts-expect-error: the functions are functions
const notAFunction: number = core.loadSync(new Uint8Array(8)).readPlate;
// (No line here says what load must refuse: WebAssembly.Module is an empty interface in
// TypeScript's library, so any value other than null passes for one.)

// A user's CommonJS module in TypeScript: the package and its core entry by name, the core
// loaded from a promise. The test puts uses.ts after these lines.
import t = require('tavelnor');
import core = require('tavelnor/core');

core.load('lookups.wasm').then((loaded) => {
    const loadedKind: string | null = loaded.readPlate('粤B12345').kind;
    return loadedKind;
});

// A user's ES module in TypeScript: the package and its core entry by name, the core loaded
// with top-level await. The test puts uses.ts after these lines.
import * as t from 'tavelnor';
import * as core from 'tavelnor/core';
import { readPlate } from 'tavelnor';

const loaded = await core.load(new URL('./lookups.wasm', import.meta.url));
const loadedKind: string | null = loaded.readPlate('粤B12345').kind;
const named: typeof t.readPlate = readPlate;

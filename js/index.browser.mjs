// The package for browsers: lookups.wasm fetched from beside this file before the first call. A
// bundle that does not carry the .wasm along loads it with tavelnor/core instead (README.md).
import { load } from './core.mjs';

const lookups = await load(new URL('./lookups.wasm', import.meta.url));

export const { readPlate, describePlate, findPlates, lookupPlate, lookupPlace, typing, formatPlate, plateCharacters } =
    lookups;

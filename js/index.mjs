// The package for ES modules: lookups.wasm beside this file, loaded before the first call (in
// Node from the file, elsewhere fetched). Browsers' bundlers take index.browser.mjs instead.
import { load } from './core.mjs';

const url = new URL('./lookups.wasm', import.meta.url);
const lookups = await load(url.protocol === 'file:' ? (await import('node:fs/promises')).readFile(url) : url);

export const { readPlate, describePlate, findPlates, lookupPlate, lookupPlace, typing, formatPlate, plateCharacters } =
    lookups;

'use strict';
// The package for CommonJS (Node): lookups.wasm beside this file, compiled at once.
const { readFileSync } = require('node:fs');
const { join } = require('node:path');
const { loadSync } = require('./core.cjs');

const lookups = loadSync(readFileSync(join(__dirname, 'lookups.wasm')));

module.exports = {
    readPlate: lookups.readPlate,
    describePlate: lookups.describePlate,
    findPlates: lookups.findPlates,
    lookupPlate: lookups.lookupPlate,
    lookupPlace: lookups.lookupPlace,
    typing: lookups.typing,
    formatPlate: lookups.formatPlate,
    plateCharacters: lookups.plateCharacters,
};

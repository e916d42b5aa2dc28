// A user's CommonJS module in Node: the package by name, and its core entry given the .wasm's
// bytes at once (loadSync), found through the package's own `tavelnor/lookups.wasm`. Prints
// both's answers as JSON.
'use strict';
const { readFileSync } = require('node:fs');
const tavelnor = require('tavelnor');
const { loadSync } = require('tavelnor/core');
const ask = require('./ask.cjs');

const core = loadSync(readFileSync(require.resolve('tavelnor/lookups.wasm')));
process.stdout.write(JSON.stringify({ main: ask(tavelnor), core: ask(core) }));

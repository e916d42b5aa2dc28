// A user's ES module in Node: the package by name, and its core entry given the .wasm's bytes,
// found through the package's own `tavelnor/lookups.wasm`. Prints both's answers as JSON.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import * as tavelnor from 'tavelnor';
import { load } from 'tavelnor/core';
import ask from './ask.cjs';

const core = await load(readFileSync(createRequire(import.meta.url).resolve('tavelnor/lookups.wasm')));
process.stdout.write(JSON.stringify({ main: ask(tavelnor), core: ask(core) }));

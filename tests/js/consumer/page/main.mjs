// A user's page script, bundled with esbuild, that takes the package by name: the bundler picks
// its browser entry, which fetches the .wasm from beside the bundle before the first call.
import * as tavelnor from 'tavelnor';
import ask from '../ask.cjs';
import { show } from './show.mjs';

show(ask(tavelnor));

// A user's page script, bundled with esbuild, that takes the package's core entry and hands it
// the .wasm placed beside the bundle, as the package's README tells bundler users.
import { load } from 'tavelnor/core';
import ask from '../ask.cjs';
import { show } from './show.mjs';

try {
    show(ask(await load(new URL('./lookups.wasm', import.meta.url))));
} catch (error) {
    window.pageErrors.push('the package did not load: ' + error);
}

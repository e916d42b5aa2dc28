// A user's page script, bundled with esbuild: the package's core entry loads the .wasm placed
// beside the bundle, and the page shows the answers to ask.cjs's questions as JSON. When it is
// done, or has failed (the failure kept in web/errors.js's record), the document says so.
import { load } from 'tavelnor/core';
import ask from './ask.cjs';

try {
    const tavelnor = await load(new URL('./lookups.wasm', import.meta.url));
    document.getElementById('answers').textContent = JSON.stringify(ask(tavelnor));
    document.documentElement.dataset.done = 'answered';
} catch (error) {
    window.pageErrors.push('the package did not load: ' + error);
    document.documentElement.dataset.done = 'failed';
}

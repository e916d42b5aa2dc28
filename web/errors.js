// Loaded first, before the page's own script: every error the page meets is kept in
// window.pageErrors, a line each, where any browser's tests can read it (not every WebDriver
// reads the console): an exception nobody caught, a file of the page that failed to load, a
// promise rejected with no handler, and what the Content-Security-Policy blocked.
'use strict';
(() => {
    const kept = [];
    window.pageErrors = kept;
    // An element's failed load does not bubble: it is seen in the capture phase.
    addEventListener('error', (event) => {
        const t = event.target;
        kept.push(t instanceof Element ? 'not loaded: ' + (t.src || t.href || t.localName)
            : event.message + ' (' + event.filename + ':' + event.lineno + ')');
    }, true);
    addEventListener('unhandledrejection', (event) => kept.push('unhandled rejection: ' + event.reason));
    addEventListener('securitypolicyviolation', (event) => {
        kept.push('blocked by the Content-Security-Policy (' + event.effectiveDirective + '): '
            + event.blockedURI);
    });
})();

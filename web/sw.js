// Keeps the page for offline use. The cache is named after the release, so a new release is
// a new sw.js, which the browser fetches on the next visit: the new worker caches the new
// files, takes over and drops the old cache, and the visit after that shows the new release.
'use strict';
const CACHE = 'tavelnor-@TAVELNOR_RELEASE@';
const FILES = ['./', 'index.html', 'page.css', 'errors.js', 'page.js', 'lookups.wasm', 'manifest.webmanifest',
    'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
    // 'reload': straight from the server, never from a copy the browser kept of the old release.
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((key) => key.startsWith('tavelnor-') && key !== CACHE)
            .map((key) => caches.delete(key))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(request, { ignoreSearch: true }))
        .then((hit) => hit || fetch(request)));
});

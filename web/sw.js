// The offline copy: every file of this version of the page, cached at install, served from
// the cache first. tools/web.sh writes the version (a hash of the files) and the file list.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'lassoland-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lassoland-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The page itself under any query (?seed=5) is the cached index.html.
  const key = req.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : req;
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(key, { ignoreSearch: req.mode === 'navigate' }))
      .then((hit) => hit || fetch(req)));
});

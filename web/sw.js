// Keeps every file of the game in the browser's cache, so it starts with no
// network after the first visit. A new build has a new version: its files
// are cached whole before it takes over, and the old cache is then dropped.
// Each file is asked of the server again, which answers "unchanged" for what
// the page has just fetched, so a first visit downloads the game once.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'duochess-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('duochess-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((hit) => hit || fetch(request)));
});

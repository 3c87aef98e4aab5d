// The offline copy: every file of the build is cached when the worker installs; pages are then
// served from the cache first, so the game starts and plays without a network. The cache name
// changes with every build, and old copies are removed when the new worker takes over.
'use strict';
const CACHE = 'dunkavor-@BUILD_VERSION@';
const FILES = ['./', 'index.html', 'dunkavor.js', 'dunkavor.wasm', 'dunkavor.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('dunkavor-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});

// Keeps Velmo playable offline: the files of the first load are kept at
// install, every later request of this site is answered from that copy
// first, and a file fetched later (the soundfont, when music first plays)
// is kept as it arrives. Requests to other sites are not made.
'use strict';

// Written by scripts/build-web.sh: this build's name and the files of the
// first load.
const kCache = 'velmo-@BUILD@';
const kFiles = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('velmo-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(kCache).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((kept) => kept || fetch(request).then((response) => {
      if (response.ok && response.type === 'basic') {
        cache.put(request, response.clone());
      }
      return response;
    }))));
});

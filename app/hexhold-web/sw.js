'use strict';
// Offline play: the site's files of one build in one cache, named by the build's hash. The build writes the two
// constants below (app/hexhold-web/make_site.py); the browser finds a new build by this file changing.
//
// Installing fetches every file of the build and checks each against its hash, so a server that changed in the
// middle (half of one build, half of the next) fails the install, and the build in use stays until a later
// visit installs the new one whole. A new build waits until no page of the old one runs (index.html hands over
// early when it finds one waiting at its start), and activating it deletes the older caches.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'hexhold-' + BUILD;
const PREFIX = 'hexhold-';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name) {
  // Past the browser's HTTP cache: only the server's current file may be checked and kept.
  const response = await fetch(new Request(name, {cache: 'no-store'}));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== FILES[name]) throw new Error(`${name} is not this build's (the site changed while installing)`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(FILES).map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  })().catch(async (e) => {
    // Nothing half-kept: the next visit tries again from the start.
    await caches.delete(CACHE);
    throw e;
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
  })());
});

// The site's files come from the cache (the page's query, ?scene= and the like, is the program's, not part of
// the file); anything else, or a file the cache lost, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const cached = await caches.open(CACHE).then((cache) => cache.match(name));
    return cached || fetch(request);
  })());
});

// The page's service worker: once the page has been opened, the runtime and
// the site's game play without the network. When it starts it keeps the
// runtime's files and the game's (those game/files.json names, or the one
// file that holds them) in a cache of this site's own; every request then
// goes to the network first, so an updated site is taken as soon as it can
// be reached, and to the cache when the network fails. A gallery's index
// page (a site of several games, listed in games.json) registers it too: it
// then keeps the index, its pictures and every game of the gallery, so that
// the whole site plays offline after its first load, whichever page that was.
'use strict';

const kCache = `yarnspin:${self.registration.scope}`;
const kRuntime = ['./', 'index.html', 'yarnspin.js', 'yarnspin.wasm', 'yarnspin-page.js', 'yarnspin-page.css',
                  'yarnspin-store.js', 'yarnspin-zip.js', 'yarnspin.webmanifest', 'yarnspin-icon.svg'];

// Keeps the runtime and the game of the site in `folder` ('' or 'NAME/').
async function keepGame(cache, folder) {
  await cache.addAll(kRuntime.map((name) => folder + name));
  // A site without a game of its own (a page to open games with) has none.
  const response = await fetch(`${folder}game/files.json`, { cache: 'no-cache' });
  if (!response.ok) return;
  await cache.put(`${folder}game/files.json`, response.clone());
  const manifest = await response.json();
  const files = manifest.archive ? [manifest.archive] : manifest.files || [];
  await cache.addAll(files.map((name) => `${folder}game/${encodeURIComponent(name)}`));
}

async function keepSite() {
  const cache = await caches.open(kCache);
  const listed = await fetch('games.json', { cache: 'no-cache' }).catch(() => null);
  if (!listed || !listed.ok) return keepGame(cache, '');
  // A gallery: its index, its list and pictures, and each of its games.
  await cache.put('games.json', listed.clone());
  const { games } = await listed.json();
  await cache.addAll(['./', 'index.html', ...games.filter((g) => g.picture).map((g) => encodeURI(g.picture))]);
  for (const game of games) await keepGame(cache, `${encodeURIComponent(game.folder)}/`);
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepSite().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    try {
      const response = await fetch(request);
      if (response.status === 200 && response.type === 'basic') cache.put(request, response.clone()).catch(() => {});
      return response;
    } catch (error) {
      // The page itself is kept without its address's settings (?game=...).
      const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      if (kept) return kept;
      throw error;
    }
  })());
});

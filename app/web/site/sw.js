// Keeps one version of the site in the browser's cache so the game opens
// without a network. scripts/web writes in the version (a hash of the whole
// site) and its files (hashed names, and "./" for the page). A new build is
// a new worker: it caches its files whole before it takes over, then drops
// the older versions. A page already running keeps what it loaded (the game
// is in memory by then); the next visit opens the new version.
"use strict";
const VERSION = /*VERSION*/"";
const FILES = /*FILES*/[];
const CACHE = "stackyard-" + VERSION;

self.addEventListener("install", (event) => {
  // Through the HTTP cache: a first visit has just downloaded the hashed
  // files, so only the page comes again (it is checked on every visit).
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("stackyard-") && name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // The page from this version, whatever its query (?uncapped); the rest by
  // name. What the cache lacks goes to the network as usual.
  const key = request.mode === "navigate" ? "./" : request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key, { ignoreSearch: request.mode === "navigate" }))
    .then((found) => found || fetch(request)));
});

// The page's service worker: after the first visit the game starts without a network.
//
// Every file of one build is kept in a cache named after that build (scripts/web.sh writes the
// build's hash below), and requests are answered from it first, so the page, its script, the
// wasm and the packed assets always come from the same build. A new build installs beside the
// old one and waits; the page asks it to take over before the game starts (index.html), and
// reloads once, so a running game never mixes the files of two builds.
"use strict";
const BUILD = "@FURROW_BUILD@";
const CACHE = "furrow-" + BUILD;
const FILES = [
  "./", "index.html", "furrow.js", "furrow.wasm", "furrow.data", "manifest.webmanifest",
  "favicon.ico", "icon-180.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
];

self.addEventListener("install", function (event) {
  // Straight from the server: an HTTP cache may still hold the previous build's files.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "reload" }); }));
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf("furrow-") === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("message", function (event) {
  if (event.data === "furrow-take-over") self.skipWaiting();
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries the game's options (?seed=…): the page is the same file.
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});

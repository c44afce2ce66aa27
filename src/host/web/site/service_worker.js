// The site's service worker: keeps the page, its manifest and its icons in
// a cache named by the build (from a hash of those files' bytes) and answers
// the browser from it, so that the installed app opens with no network. A
// new build's worker names another cache, so the browser installs it beside
// the running page; it takes over at once and deletes the caches of older
// builds, and the next open shows the new page.
'use strict';
var kCacheName = '@VORNAK_SITE_CACHE@';
var kCachePrefix = 'vornak20-';
var kPage = 'index.html';
var kFiles = [kPage, 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  // From the host itself, never an older build's copy from the browser's
  // HTTP cache under the new name. A file the host does not give (a site
  // half copied) fails the install, and the old build stays.
  event.waitUntil(caches.open(kCacheName).then(function (cache) {
    return cache.addAll(kFiles.map(function (name) { return new Request(name, { cache: 'reload' }); }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  // Only this program's caches: the host may serve other sites' beside it.
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(kCachePrefix) === 0 && name !== kCacheName;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// Whether URL is the page: the site's folder itself (the app's start) or
// its index.html, with any query (?test).
function isPage(url) {
  var scope = self.registration.scope;
  var address = url.origin + url.pathname;
  return address === scope || address === new URL(kPage, scope).href;
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(kCacheName).then(function (cache) {
    return cache.match(isPage(url) ? kPage : request, { ignoreSearch: true });
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});

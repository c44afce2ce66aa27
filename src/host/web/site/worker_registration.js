(function () {
  'use strict';
  // The site's page (index.html) only: served from a secure address (https,
  // or localhost), it has its service worker keep it, its manifest and its
  // icons, so that it opens with no network, as an app from the home screen
  // does. The worker answers the browser's requests for those files with the
  // same bytes and nothing else: the program, its clock and the test mode
  // run as they do without it. A new build's worker takes over in the
  // background; its page shows at the next open, never in a running one.
  if (!window.isSecureContext || !navigator.serviceWorker) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('The page is not kept for use offline: ' + error);
    });
  });
})();

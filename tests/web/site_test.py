#!/usr/bin/python3
"""The site folder (build-web/site/) as a static https host serves it, in a
headless Chromium over http://localhost (a secure context, as https is):
the page beside a web app manifest, its icons and a service worker; the
page installs, keeps a profile, opens with the server gone, and a new
build's page replaces the old at the next open.

usage: site_test.py SITE PAGE NATIVE_SIM PICTURE_FILE [CLASS...]
"""

import difflib
import functools
import http.server
import json
import os
import shutil
import struct
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402 (the page tests' browser, steps and simulator)
from page_test import Steps, new_profile_steps, run_simulator  # noqa: E402

SITE = PAGE = ""


class SiteHandler(page_test.QuietHandler):
    """Static files as a host serves them, but never cached by the browser:
    what the page gets with the server gone comes from its service worker
    alone."""

    extensions_map = {**page_test.QuietHandler.extensions_map, ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class SiteServer:
    """A server of the test's own for FOLDER on localhost, which stops and
    starts again on the same port (the same origin, as a host that was
    away)."""

    def __init__(self, folder):
        self.folder = folder
        self.port = 0
        self.server = None
        self.start()

    def start(self):
        handler = functools.partial(SiteHandler, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def url(self, name=""):
        return f"http://localhost:{self.port}/{name}"


def png_size(data):
    """Width and height of a PNG, or None for bytes that are no PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def fetched(url):
    with urllib.request.urlopen(url, timeout=10) as answer:
        return answer.read()


class SiteCase(page_test.PageCase):
    """The page tests' case (its browsers, its comparison of shots) with the
    site served in place of the page alone."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vornak-site-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.served = os.path.join(self.work, "served")
        shutil.copytree(SITE, self.served)
        self.server = SiteServer(self.served)
        self.addCleanup(self.server.stop)

    def installed(self, browser, url):
        """Opens URL and waits until the service worker controls the page;
        the names of the page's caches then."""
        browser.open(url)
        browser.until("return !!navigator.serviceWorker && !!navigator.serviceWorker.controller", seconds=30,
                      what="the service worker")
        return self.cache_names(browser)

    @staticmethod
    def cache_names(browser):
        return browser.driver.execute_async_script(
            "var done = arguments[arguments.length - 1]; caches.keys().then(done, function () { done(null); });")


class IsThePageAndMore(SiteCase):
    """index.html is the page with the lines a site needs and no other
    change; the page for disk has none of them."""

    def test_index_differs_from_the_page_only_by_the_sites_lines(self):
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as index:
            site_lines = index.read().split("\n")
        with open(PAGE, encoding="utf-8") as page:
            page_text = page.read()
        page_lines = page_text.split("\n")
        for site_only in ('rel="manifest"', "serviceWorker", 'name="theme-color"'):
            self.assertFalse(site_only in page_text, f"{PAGE} has {site_only}")
        matcher = difflib.SequenceMatcher(None, page_lines, site_lines, autojunk=False)
        added = []
        for kind, _, _, first, last in matcher.get_opcodes():
            self.assertIn(kind, ("equal", "insert"), "index.html changes a line of the page")
            if kind == "insert":
                added += site_lines[first:last]
        added_text = "\n".join(added)
        self.assertTrue('<link rel="manifest" href="manifest.webmanifest">' in added_text, "no manifest link added")
        self.assertTrue("navigator.serviceWorker.register(" in added_text, "no service worker registered")
        self.assertLess(len(added), 40, added_text[:2000])


class InstallsAsAnApp(SiteCase):
    """The manifest a browser reads from the page, its icons, and that the
    browser finds the page installable once its service worker runs."""

    def test_the_manifest_its_icons_and_the_worker(self):
        browser = self.browser()
        names = self.installed(browser, self.server.url())
        self.assertEqual(len(names), 1, names)
        found = browser.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(found["url"], self.server.url("manifest.webmanifest"))
        self.assertEqual(found.get("errors"), [])
        manifest = json.loads(found["data"])
        self.assertEqual(manifest["name"], "VORNAK MASTER")
        self.assertTrue(0 < len(manifest["short_name"]) <= 12, manifest["short_name"])
        self.assertEqual(manifest["start_url"], "./")
        self.assertEqual(manifest["display"], "fullscreen")
        self.assertEqual(manifest["theme_color"].lower(), "#0000aa")
        self.assertIn(manifest["background_color"].lower(), ("#000", "#000000", "black"))
        sizes = {}
        for icon in manifest["icons"]:
            self.assertEqual(icon["type"], "image/png")
            data = fetched(urllib.parse.urljoin(found["url"], icon["src"]))
            self.assertEqual(png_size(data), tuple(int(n) for n in icon["sizes"].split("x")), icon)
            sizes[icon["sizes"]] = data
        self.assertEqual(sorted(sizes), ["192x192", "512x512"])
        self.assertEqual(browser.js("return document.querySelector('meta[name=theme-color]').content").lower(),
                         "#0000aa")
        errors = browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors["installabilityErrors"], [])
        # Everything it keeps for offline use is cached under the one name.
        kept = browser.driver.execute_async_script(
            "var done = arguments[arguments.length - 1]; caches.open(arguments[0]).then(function (cache) {"
            "  return cache.keys(); }).then(function (requests) {"
            "  done(requests.map(function (r) { return r.url; })); });", names[0])
        for name in ("manifest.webmanifest", "icon-192.png", "icon-512.png"):
            self.assertIn(self.server.url(name), kept)
        self.assertTrue(self.server.url() in kept or self.server.url("index.html") in kept, kept)


class OpensOffline(SiteCase):
    """Installed, the page keeps a profile and opens with the host gone: its
    home screen with that profile, as the simulator shows it; a new build
    on the host replaces the old page at the next open, and the profile
    stays."""

    def test_a_reload_without_the_server_shows_the_profile(self):
        browser = self.browser()
        self.installed(browser, self.server.url())
        browser.start_test_mode(self.server.url())
        browser.play(new_profile_steps())
        saved = browser.stored()
        self.assertEqual(len(saved), 54)
        self.server.stop()
        with self.assertRaises(OSError):
            fetched(self.server.url())
        browser.driver.refresh()
        browser.until("return window.vornakTest && vornakTest.frame() !== null", what="the reloaded test mode")
        shots = {}
        browser.play(Steps().wait(3.5).shot("home.png"), shots)
        self.assertEqual(browser.stored(), saved)
        folder = os.path.join(self.work, "sim")
        run_simulator(Steps().wait(3.5).shot("home.png"), folder, profile=saved)
        self.compare_shots(shots, folder)
        # The page without the test mode too, as the home screen opens it.
        browser.open(self.server.url())
        browser.until("return window.vornakStats && vornakStats.frames > 0", what="the page offline")

    def test_a_new_build_replaces_the_old_page_at_the_next_open(self):
        browser = self.browser()
        old_names = self.installed(browser, self.server.url())
        browser.start_test_mode(self.server.url())
        browser.play(new_profile_steps())
        saved = browser.stored()
        # The next build: another page, and so another cache name.
        self.next_build(old_names[0])
        browser.open(self.server.url())
        # The old page opens from its cache while the browser fetches the
        # new worker, which takes over and deletes the old cache.
        deadline = time.monotonic() + 30
        names = old_names
        while (len(names) != 1 or names == old_names) and time.monotonic() < deadline:
            time.sleep(0.1)
            names = self.cache_names(browser)
        self.assertEqual(len(names), 1, names)
        self.assertNotEqual(names, old_names)
        self.server.stop()
        browser.open(self.server.url())
        self.assertEqual(browser.js("var m = document.querySelector('meta[name=vornak-build]');"
                                    "return m && m.content"), "next")
        self.assertEqual(browser.stored(), saved)

    def next_build(self, old_name):
        """Puts another build on the host: its page one line longer, its
        worker's cache named anew."""
        index = os.path.join(self.served, "index.html")
        with open(index, encoding="utf-8") as page:
            text = page.read()
        with open(index, "w", encoding="utf-8") as page:
            page.write(text.replace("<title>", '<meta name="vornak-build" content="next">\n<title>', 1))
        workers = [name for name in os.listdir(self.served) if name.endswith(".js")]
        self.assertEqual(len(workers), 1, workers)
        worker = os.path.join(self.served, workers[0])
        with open(worker, encoding="utf-8") as script:
            text = script.read()
        self.assertIn(old_name, text, "the worker names its cache")
        with open(worker, "w", encoding="utf-8") as script:
            script.write(text.replace(old_name, old_name + "-next"))


def main():
    global SITE, PAGE
    if len(sys.argv) < 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 1
    SITE, PAGE, page_test.NATIVE_SIM, page_test.PICTURES = (os.path.abspath(a) for a in sys.argv[1:5])
    program = unittest.main(argv=[sys.argv[0]] + sys.argv[5:], exit=False, verbosity=2)
    result = program.result
    if result.skipped and not result.testsRun - len(result.skipped):
        return 1 if os.environ.get("VORNAK_REQUIRE_WEB") else 77
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

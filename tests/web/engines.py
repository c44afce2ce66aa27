"""The browser engines the page's tests run in, behind one interface: a
headless Chromium (Selenium and chromedriver), WebKitGTK's MiniBrowser
(Selenium and WebKitWebDriver, under an X server of the test's own) and a
headless Firefox ESR (its Marionette protocol, through our own client).

Each browser is of the test's own: its own profile folder, home and caches
in a temporary folder, removed by close().
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from marionette_client import ELEMENT, Marionette

DESKTOP = (1280, 800)
PROFILE_KEY = "vornak20/vornak20.dat"

# The WebDriver codes of the keys the tests press by name.
KEY_CODES = {"Enter": "\ue007", "Escape": "\ue00c", "Backspace": "\ue003", "Pause": "\ue00b"}

# What some cases need beyond the common interface, as a skip names it.
NEEDS = {
    "cdp": "Chromium's DevTools protocol (scripts run before the page's, crashes, freezes, typed-in text)",
    "touch": "a phone's touch screen emulated (mobile emulation: touch events, the phone's size)",
    "coarse pointer": "a touch screen's coarse pointer, as the page's media query asks it",
    "browser log": "the console's log through WebDriver",
    "downloads": "downloads into a folder of the test's",
    "host rules": "a made-up host name resolved to 127.0.0.1",
    "restart keeps storage": "a browser restarted on the same profile keeping the page's storage",
    # WebKitGTK refuses the page's screen lock until the first mouse-down,
    # then grants it: the line that told of the refusal goes, the controls
    # move up under the pointer, and the click lands beside the button.
}


def find_program(name, setting):
    """A program named by an environment setting, else found on PATH."""
    path = os.environ.get(setting) or shutil.which(name)
    if not path:
        raise unittest.SkipTest(f"no {name} (set {setting})")
    return path


def key_code(key):
    return KEY_CODES.get(key, key)


def private_environment(folder):
    """The environment for a browser whose home, configuration and caches
    are in FOLDER, with no session bus: nothing of the user's is touched."""
    home = os.path.join(folder, "home")
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                       XDG_RUNTIME_DIR=os.path.join(folder, "runtime"), DBUS_SESSION_BUS_ADDRESS="disabled:",
                       MOZ_CRASHREPORTER_DISABLE="1", GTK_A11Y="none", NO_AT_BRIDGE="1",
                       # (Mesa writes its shader cache a while after a
                       # browser has ended, into a folder gone by then.)
                       MESA_SHADER_CACHE_DISABLE="true", MESA_GLSL_CACHE_DISABLE="true")
    for path in (home, environment["XDG_RUNTIME_DIR"]):
        os.makedirs(path, mode=0o700, exist_ok=True)
    environment.pop("WAYLAND_DISPLAY", None)
    return environment


class Browser:
    """One browser of the test's own. Subclasses start and drive it; the
    waits, the storage and the test mode are the same in every engine."""

    NAME = ""
    HAS = frozenset()

    def __init__(self, size=DESKTOP, autoplay=True):
        self.size = size
        self.autoplay = autoplay
        self.folder = tempfile.mkdtemp(prefix=f"vornak-{self.NAME}-")
        self.downloads = os.path.join(self.folder, "downloads")
        os.makedirs(self.downloads)

    @classmethod
    def lacks(cls, need):
        return need not in cls.HAS

    def close(self):
        try:
            self.quit()
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)

    def launch(self):
        """Starts the browser; one that fails to start leaves nothing behind."""
        try:
            self.start()
        except BaseException:
            self.close()
            raise

    def restart(self):
        """Ends the browser and starts it again on the same profile folder."""
        self.quit()
        self.launch()

    # What each engine does its own way.
    def start(self):
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError

    def js(self, script, *arguments):
        """Runs SCRIPT (a function body that sees `arguments`) in the page."""
        raise NotImplementedError

    def navigate(self, url):
        raise NotImplementedError

    def keys(self, keys):
        """Real key presses, each down and up, to what has the focus: single
        characters, or names of KEY_CODES."""
        raise NotImplementedError

    def click(self, css):
        """A click on the first element matching CSS."""
        raise NotImplementedError

    def send_keys(self, css, text):
        """TEXT typed into the element matching CSS (focused first)."""
        raise NotImplementedError

    def new_tab(self):
        """Opens a tab and switches to it; its handle."""
        raise NotImplementedError

    def close_tab(self):
        """Closes the tab in front; switch_to another after it."""
        raise NotImplementedError

    def handle(self):
        raise NotImplementedError

    def switch_to(self, handle):
        raise NotImplementedError

    def requests(self):
        """Every address the page asked the network for. Without the
        network's log: what the page itself and its resource timing list."""
        return self.js("return [location.href].concat(performance.getEntriesByType('resource')"
                       ".map(function (e) { return e.name; }))")

    # The same in every engine.
    def downloaded(self, name, seconds=10):
        """The bytes of the download NAME once the browser has written them:
        the file may stand empty a moment before its bytes are in, beside
        the part being written (Chromium's .crdownload, Firefox's .part)."""
        path = os.path.join(self.downloads, name)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if os.path.exists(path) and os.path.getsize(path) > 0 and not any(
                    os.path.exists(path + part) for part in (".crdownload", ".part")):
                break
            time.sleep(0.05)
        with open(path, "rb") as saved:
            return saved.read()

    def open(self, url):
        self.navigate(url)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.js("return !!document.getElementById('picture')"):
                return
            time.sleep(0.05)
        raise AssertionError("the page did not load")

    def until(self, script, seconds=20, what="the page"):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.js(script)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError(f"{what}: {script} never held")

    def line(self):
        """The page's line, once what a press told it shows (the page holds
        it while a finger or the mouse is down)."""
        self.until("return !document.getElementById('line').dataset.held", seconds=2, what="the line")
        return self.js("return document.getElementById('line').textContent")

    def stored(self, key=PROFILE_KEY):
        text = self.js("return localStorage.getItem(arguments[0])", key)
        return None if text is None else bytes(ord(c) for c in text)

    # The test mode.
    def start_test_mode(self, url):
        self.open(url + "?test")
        self.until("return window.vornakTest && vornakTest.frame() !== null", what="the test mode")

    SEAT = ("var seat = document.getElementById('seat'); if (!seat.getClientRects().length) return null;"
            "return Array.from(seat.children).map(function (p) { return p.textContent; })"
            "  .filter(function (text) { return text !== ''; });")

    def play(self, steps, shots=None, seats=None, real_keys=False):
        """Plays STEPS in the test mode; the frames at the shots into SHOTS,
        the seat's lines (none where not shown) into SEATS. Keys go to the
        test mode's handle, or with REAL_KEYS as key presses."""
        for kind, value in steps.steps:
            if kind == "wait":
                self.js("vornakTest.advance(arguments[0])", value)
            elif kind == "keys":
                if real_keys:
                    self.keys(value)
                else:
                    self.js("vornakTest.press(arguments[0])", value)
            elif kind == "seat":
                if seats is not None:
                    seats.append(self.js(self.SEAT))
            elif shots is not None:
                frame = self.js("return vornakTest.frame()")
                shots[value] = (frame["width"], frame["height"], base64.b64decode(frame["colours"]))


class SeleniumBrowser(Browser):
    """The commands of a browser that Selenium drives (`self.driver`)."""

    def quit(self):
        if getattr(self, "driver", None) is not None:
            driver, self.driver = self.driver, None
            driver.quit()

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def navigate(self, url):
        self.driver.get(url)

    def keys(self, keys):
        from selenium.webdriver.common.action_chains import ActionChains
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(key_code(key))
        chain.perform()

    def element(self, css):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def click(self, css):
        self.element(css).click()

    def send_keys(self, css, text):
        self.element(css).send_keys(text)

    def new_tab(self):
        self.driver.switch_to.new_window("tab")
        return self.driver.current_window_handle

    def close_tab(self):
        self.driver.close()

    def handle(self):
        return self.driver.current_window_handle

    def switch_to(self, handle):
        self.driver.switch_to.window(handle)


class ChromiumBrowser(SeleniumBrowser):
    """A headless Chromium (Debian's chromium and chromium-driver)."""

    NAME = "chromium"
    HAS = frozenset(NEEDS)

    def __init__(self, size=DESKTOP, touch=False, downloads=None, arguments=(), autoplay=True, host_name=None):
        super().__init__(size, autoplay)
        self.touch = touch
        self.arguments = list(arguments)
        if host_name:
            self.arguments.append(f"--host-resolver-rules=MAP {host_name} 127.0.0.1")
        if downloads:
            self.downloads = downloads
        self.launch()

    def start(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        options = Options()
        options.binary_location = find_program("chromium", "VORNAK_CHROMIUM")
        size = self.size
        for argument in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         # Sound without a gesture, unless the test wants
                         # the rule browsers ship with.
                         "--autoplay-policy=" + ("no-user-gesture-required" if self.autoplay
                                                 else "document-user-activation-required"),
                         f"--user-data-dir={self.folder}/profile",
                         f"--window-size={size[0]},{size[1]}", *self.arguments]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        if self.touch:
            options.add_experimental_option("mobileEmulation", {
                "deviceMetrics": {"width": size[0], "height": size[1], "pixelRatio": 3.0, "touch": True}})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        options.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                  "download.prompt_for_download": False})
        service = Service(find_program("chromedriver", "VORNAK_CHROMEDRIVER"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message.get("method") == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls


class PrivateXServer:
    """An Xvfb of the test's own on a display number it picks itself (one no
    other server holds), ended by close()."""

    def __init__(self, size, log_path):
        read_end, write_end = os.pipe()
        with open(log_path, "wb") as log:
            # -noreset: a server reset when its last client goes would leave
            # a browser started next without a display.
            self.process = subprocess.Popen(
                [find_program("Xvfb", "VORNAK_XVFB"), "-displayfd", str(write_end), "-screen", "0",
                 f"{size[0]}x{size[1]}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as answer:
            # Xvfb writes the number once it listens, or closes the pipe.
            number = answer.readline().strip()
        if not number:
            self.close()
            raise AssertionError(f"Xvfb did not start: see {log_path}")
        self.display = ":" + number.decode()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class WebKitBrowser(SeleniumBrowser):
    """WebKitGTK's MiniBrowser in automation mode, driven by WebKitWebDriver
    (Debian's webkit2gtk-driver), in an X server of its own: MiniBrowser has
    no headless mode. Its automation session keeps no website data past the
    browser's end, so a restart starts with empty storage."""

    NAME = "webkit"
    HAS = frozenset()
    MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

    def __init__(self, size=DESKTOP, autoplay=True, touch=False):
        assert not touch, "no touch screen emulated here"
        super().__init__(size, autoplay)
        self.environment = private_environment(self.folder)
        self.service = self.x_server = None
        try:
            self.x_server = PrivateXServer((max(size[0], DESKTOP[0]), max(size[1], DESKTOP[1])),
                                           os.path.join(self.folder, "xvfb.log"))
        except BaseException:
            self.close()
            raise
        self.environment["DISPLAY"] = self.x_server.display
        self.launch()

    @staticmethod
    def minibrowser():
        return os.environ.get("VORNAK_MINIBROWSER") or WebKitBrowser.MINIBROWSER

    def start(self):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        from selenium.webdriver.webkitgtk.service import Service
        options = Options()
        options.binary_location = self.minibrowser()
        options.add_argument("--automation")
        options.add_argument("--autoplay-policy=" + ("allow" if self.autoplay else "deny"))
        self.service = Service(find_program("WebKitWebDriver", "VORNAK_WEBKITWEBDRIVER"),
                               log_path=os.path.join(self.folder, "webdriver.log"), env=self.environment)
        self.service.start()
        try:
            self.driver = webdriver.Remote(command_executor=self.service.service_url, options=options)
            # The driver is on this machine: files go by their path, as
            # Selenium's own WebKitGTK class has them, not uploaded.
            self.driver._is_remote = False
            self.driver.set_window_rect(0, 0, *self.size)
        except BaseException:
            self.service.stop()
            raise

    def quit(self):
        try:
            super().quit()
        finally:
            if self.service is not None:
                service, self.service = self.service, None
                service.stop()

    def close(self):
        # The X server's end ends any process of the browser's still there,
        # before its folder goes.
        try:
            self.quit()
        finally:
            if self.x_server is not None:
                self.x_server.close()
            shutil.rmtree(self.folder, ignore_errors=True)


class FirefoxBrowser(Browser):
    """A headless Firefox ESR started with Marionette on a profile folder of
    its own, whose user.js has it listen on a port the system picks (Firefox
    writes it into the profile) and sets what the tests need. With TOUCH its
    pointer is a touch screen's (coarse), though its clicks stay a mouse's,
    and its window is no narrower than Firefox allows (500 pixels)."""

    NAME = "firefox"
    HAS = frozenset({"restart keeps storage", "coarse pointer", "downloads", "host rules"})

    def __init__(self, size=DESKTOP, autoplay=True, touch=False, host_name=None):
        super().__init__(size, autoplay)
        self.environment = private_environment(self.folder)
        self.profile = os.path.join(self.folder, "profile")
        os.makedirs(self.profile)
        prefs = {
            "marionette.port": 0,
            # Sound without a gesture (0), unless the test wants the rule
            # Firefox ships with (5: blocks audible and inaudible).
            "media.autoplay.default": 0 if autoplay else 5,
            "media.autoplay.blocking_policy": 0,
            "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore",
            "browser.startup.page": 0,
            "startup.homepage_welcome_url": "about:blank",
            "browser.aboutwelcome.enabled": False,
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.disabledForTesting": True,
            "browser.download.dir": self.downloads,
            "browser.download.folderList": 2,
            "browser.download.useDownloadDir": True,
            "browser.download.always_ask_before_handling_new_types": False,
        }
        if touch:
            prefs.update({"ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1})
        if host_name:
            # Resolved as localhost is, but no secure context for that.
            prefs["network.dns.localDomains"] = host_name
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as user:
            for name, value in prefs.items():
                user.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = self.marionette = None
        self.launch()

    def start(self):
        port_file = os.path.join(self.profile, "MarionetteActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        with open(os.path.join(self.folder, "firefox.log"), "ab") as log:
            self.process = subprocess.Popen(
                [find_program("firefox-esr", "VORNAK_FIREFOX"), "--headless", "--marionette", "-no-remote",
                 "-profile", self.profile, "--width", str(self.size[0]), "--height", str(self.size[1])],
                env=self.environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        deadline = time.monotonic() + 60
        port = None
        while port is None:
            if self.process.poll() is not None:
                with open(os.path.join(self.folder, "firefox.log"), encoding="utf-8", errors="replace") as log:
                    told = log.read()[-2000:]
                raise AssertionError(f"Firefox ended with status {self.process.returncode}:\n{told}")
            if time.monotonic() > deadline:
                raise AssertionError("Firefox never listened for Marionette")
            try:
                with open(port_file, encoding="ascii") as written:
                    port = int(written.read().strip() or "x")
            except (FileNotFoundError, ValueError):
                time.sleep(0.05)
        marionette = Marionette(port)
        try:
            marionette.new_session({"pageLoadStrategy": "normal"})
        except BaseException:
            marionette.close()
            raise
        self.marionette = marionette

    def quit(self):
        process, self.process = self.process, None
        marionette, self.marionette = self.marionette, None
        if process is None:
            return
        try:
            if marionette is not None:
                marionette.quit()
            process.wait(30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def js(self, script, *arguments):
        return self.marionette.execute(script, arguments)

    def navigate(self, url):
        self.marionette.call("WebDriver:Navigate", {"url": url})

    def keys(self, keys):
        actions = []
        for key in keys:
            actions += [{"type": "keyDown", "value": key_code(key)}, {"type": "keyUp", "value": key_code(key)}]
        self.marionette.call("WebDriver:PerformActions", {"actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})
        self.marionette.call("WebDriver:ReleaseActions")

    def element(self, css):
        return self.marionette.find(css)[ELEMENT]

    def click(self, css):
        self.marionette.call("WebDriver:ElementClick", {"id": self.element(css)})

    def send_keys(self, css, text):
        self.marionette.call("WebDriver:ElementSendKeys", {"id": self.element(css), "text": text})

    def new_tab(self):
        handle = self.marionette.call("WebDriver:NewWindow", {"type": "tab"})["handle"]
        self.switch_to(handle)
        return handle

    def close_tab(self):
        self.marionette.call("WebDriver:CloseWindow")

    def handle(self):
        return self.marionette.call("WebDriver:GetWindowHandle")["value"]

    def switch_to(self, handle):
        self.marionette.call("WebDriver:SwitchToWindow", {"handle": handle})


ENGINES = {engine.NAME: engine for engine in (ChromiumBrowser, FirefoxBrowser, WebKitBrowser)}

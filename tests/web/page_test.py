#!/usr/bin/python3
"""The web page in a browser engine (headless Chromium unless told another:
WebKitGTK or Firefox ESR), driven the way a person uses it and, in its test
mode, compared with the native simulator: the same record bytes for the same
keys, the same pixels and the same tones at the same virtual instants. The
cases that need what only Chromium gives (its DevTools protocol, a phone's
touch screen emulated, its logs) say so in the others, as skips.

usage: page_test.py PAGE NATIVE_SIM PICTURE_FILE [--engine chromium|firefox|webkit] [CASE...]
(the engine also from VORNAK_BROWSER)
"""

import functools
import http.server
import os
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import engines
from engines import NEEDS, PROFILE_KEY

PAGE = NATIVE_SIM = PICTURES = ""
ENGINE = engines.ChromiumBrowser
DESKTOP = engines.DESKTOP
PHONE = (390, 844)


def needs(*what):
    """Marks a case (or a class of them) as needing WHAT of NEEDS beyond the
    interface every engine has: skipped, saying so, in an engine without."""
    def mark(case):
        case.vornak_needs = tuple(getattr(case, "vornak_needs", ())) + what
        return case
    return mark


def read_png_indexed(path):
    """The pixel values of a paletted PNG (the simulator's shots): PC colours."""
    with open(path, "rb") as png:
        data = png.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert colour_type == 3, "a paletted PNG"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    step = max(1, depth // 8)
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pick = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + pick[2]) & 0xFF
        previous = line
        per_byte = 8 // depth
        for x in range(width):
            byte = line[x // per_byte]
            shift = 8 - depth * (x % per_byte + 1)
            rows.append((byte >> shift) & ((1 << depth) - 1))
    return width, height, bytes(rows)


class Steps:
    """One session as both the page's test mode and the simulator play it:
    time that passes, keys pressed at an instant, shots."""

    def __init__(self):
        self.steps = []

    def wait(self, seconds):
        self.steps.append(("wait", seconds))
        return self

    def keys(self, *keys):
        self.steps.append(("keys", list(keys)))
        return self

    def text(self, text, enter=True):
        return self.keys(*(list(text) + (["Enter"] if enter else [])))

    def shot(self, name):
        self.steps.append(("shot", name))
        return self

    def seat(self):
        """What the rower is told from the seat: the simulator's seat line,
        the page's seat paragraphs."""
        self.steps.append(("seat", None))
        return self

    def script(self, folder):
        """The simulator's script, its shots into FOLDER."""
        lines = []
        for kind, value in self.steps:
            if kind == "wait":
                lines.append(f"wait {value}")
            elif kind == "shot":
                lines.append(f"shot {os.path.join(folder, value)}")
            elif kind == "seat":
                lines.append("seat")
            else:
                typed = ""
                for key in value:
                    if len(key) == 1:
                        typed += key
                        continue
                    if typed:
                        lines.append("type " + typed)
                        typed = ""
                    lines.append("key " + {"Pause": "Ctrl+Break"}.get(key, key))
                if typed:
                    lines.append("type " + typed)
        return "\n".join(lines) + "\n"


def run_simulator(steps, folder, profile=None):
    """Runs STEPS in the native simulator in FOLDER: its shots there and
    what it printed in output.txt; returns the tone log and the profile it
    saved."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(PICTURES, os.path.join(folder, "vornak20.pic"))
    if profile is not None:
        with open(os.path.join(folder, "vornak20.dat"), "wb") as record:
            record.write(profile)
    with open(os.path.join(folder, "output.txt"), "wb") as output:
        subprocess.run([NATIVE_SIM, "--tones", "tones.txt", "-"], input=steps.script(folder).encode(), cwd=folder,
                       stdout=output, check=False, timeout=120)
    with open(os.path.join(folder, "tones.txt"), encoding="ascii") as tones:
        log = tones.read()
    record = None
    if os.path.exists(os.path.join(folder, "vornak20.dat")):
        with open(os.path.join(folder, "vornak20.dat"), "rb") as saved:
            record = saved.read()
    return log, record


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class PageServer:
    """A static server of the page's folder on 127.0.0.1, of the test's own."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = socketserver.TCPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, name):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{name}"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def new_profile_steps(name="Anna Berg", age="42"):
    return (Steps().wait(3.5).keys("c", "Enter").wait(0.5).keys("y", "Enter").wait(0.5).text(name).wait(0.5)
            .text(age).wait(1.0))


class PageCase(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vornak-web-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.page_folder = os.path.join(self.work, "page")
        os.makedirs(self.page_folder)
        shutil.copy(PAGE, os.path.join(self.page_folder, "vornak20.html"))
        self.file_url = "file://" + os.path.join(self.page_folder, "vornak20.html")
        wanted = getattr(type(self), "vornak_needs", ()) + getattr(getattr(self, self._testMethodName),
                                                                  "vornak_needs", ())
        for need in wanted:
            if ENGINE.lacks(need):
                self.skipTest(f"needs {NEEDS[need]}, which {ENGINE.NAME} lacks here")

    def browser(self, **options):
        browser = ENGINE(**options)
        self.addCleanup(browser.close)
        return browser

    def compare_shots(self, shots, folder):
        for name, (width, height, colours) in shots.items():
            expected = read_png_indexed(os.path.join(folder, name))
            self.assertEqual((width, height), expected[:2], name)
            differing = sum(1 for a, b in zip(colours, expected[2]) if a != b)
            self.assertEqual(differing, 0, f"{name}: {differing} pixels differ from the simulator's")

    def browser_with_profile(self):
        """A browser in the test mode whose page has just made a profile,
        and the profile's bytes."""
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        browser.play(new_profile_steps())
        return browser, browser.stored()

    def served_url(self, name="vornak20.html"):
        server = PageServer(self.page_folder)
        self.addCleanup(server.close)
        return server.url(name)


class OpensEverywhere(PageCase):
    """From disk and from a server, on a desktop and on a phone: the title,
    then the home screen, and no request beyond the page itself."""

    def check(self, url, size, touch):
        browser = self.browser(size=size, touch=touch)
        browser.open(url)
        self.assertIn("first key or tap", browser.line())
        # The title stands for 3 s, then the home screen comes by itself.
        # Where the home screen's start bar stands (pixels 42 to 44 of 640,
        # row 35 of 200): cyan there (green lit), while the title is all blue.
        bar = ("var c = document.getElementById('picture'); if (!window.vornakStats || !vornakStats.frames) "
               "return null; var w = Math.min(c.width, c.height * 4 / 3), h = w * 3 / 4; "
               "var p = c.getContext('2d').getImageData(Math.floor((c.width - w) / 2 + w * 43.5 / 640), "
               "Math.floor((c.height - h) / 2 + h * 35 / 200), 1, 1).data; return [p[0], p[1], p[2]];")
        title = browser.until(bar, what="the title")
        self.assertLess(title[1], 40, f"the title's blue, not {title}")
        browser.until(bar.replace("return [p[0], p[1], p[2]];", "return p[1] > 100 && p[2] > 100;"),
                      seconds=15, what="the home screen's start bar")
        # The keypad at the menu's prompt, on a touch screen only.
        keypad = "return getComputedStyle(document.getElementById('keypad')).display !== 'none'"
        if touch:
            browser.until(keypad, seconds=5, what="the keypad at the menu")
        else:
            self.assertFalse(browser.js(keypad))
        # iOS Safari zooms the page into a field of a smaller type when it
        # takes the focus.
        typing = browser.js("return parseFloat(getComputedStyle(document.getElementById('typing')).fontSize)")
        self.assertGreaterEqual(typing, 16)
        page_url = url.split("?")[0]
        # (The browser's own pages ask for chrome:// resources.)
        others = [u for u in browser.requests() if u.split("?")[0] != page_url
                  and u.split(":")[0] in ("http", "https", "ws", "wss", "file", "ftp")]
        self.assertEqual(others, [])

    def test_from_disk_on_a_desktop(self):
        self.check(self.file_url, DESKTOP, False)

    @needs("coarse pointer")
    def test_from_disk_on_a_phone(self):
        self.check(self.file_url, PHONE, True)

    def test_from_a_server_on_a_desktop(self):
        self.check(self.served_url(), DESKTOP, False)

    @needs("coarse pointer")
    def test_from_a_server_on_a_phone(self):
        self.check(self.served_url(), PHONE, True)


HELD_LINE_SHOWN = "return !document.getElementById('line').dataset.held"


def tap(browser, element, hold_seconds=0.05):
    """A finger on ELEMENT (a touch pointer, as a phone's screen gives it,
    not a mouse): down, held, lifted."""
    finger = ActionBuilder(browser.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
    finger.pointer_action.move_to(element).pointer_down().pause(hold_seconds).pointer_up()
    finger.perform()
    # What the press told the page's line shows once the press is over.
    browser.until(HELD_LINE_SHOWN, seconds=2, what="the line after the tap")


def keypad_key(browser, key):
    return browser.driver.find_element(By.CSS_SELECTOR, f"#keypad button[data-key='{key}']")


@needs("touch")
class FitsTheScreen(PageCase):
    """On a touch screen of every common size, held either way and with the
    browser's bars: at a prompt the picture and every key and button are
    in view at once, nothing to scroll and nothing over the picture; while
    the program paces only the picture, the seat line and the controls are
    there, the picture as large as the screen allows. The same with the
    page's line showing."""

    SIZES = [(390, 844), (844, 390), (844, 320), (667, 375), (820, 1180), (1180, 820), (1280, 800)]
    PHONES = [(390, 844), (844, 390), (844, 320), (667, 375)]

    LAYOUT = ("var view = { width: innerWidth, height: innerHeight };"
              "function box(e) { var r = e.getBoundingClientRect();"
              "  return { id: e.id || e.textContent.trim(), left: r.left, top: r.top, right: r.right,"
              "           bottom: r.bottom }; }"
              "function shown(e) { return e.getClientRects().length > 0; }"
              "var keys = Array.from(document.querySelectorAll('#keypad button, #bar button')).filter(shown);"
              "var seat = document.getElementById('seat');"
              "return { view: view, screen: box(document.getElementById('screen')), keys: keys.map(box),"
              "         keypad: keys.filter(function (e) { return e.closest('#keypad'); }).length,"
              "         seat: shown(seat) ? seat.innerText.replace(/\\s+/g, ' ').trim() : null,"
              "         line: document.getElementById('line').textContent,"
              "         scrolls: document.documentElement.scrollHeight > innerHeight ||"
              "                  document.documentElement.scrollWidth > innerWidth };")

    def test_every_size_at_a_prompt_while_rowing_and_at_the_end(self):
        for size in self.SIZES:
            with self.subTest(size=size):
                self.check(size)

    def check(self, size):
        browser = self.browser(size=size, touch=True)
        browser.start_test_mode(self.file_url)
        browser.play(new_profile_steps())
        layout = self.check_layout(browser, size)
        self.assertGreater(layout["keypad"], 15)
        # The page's line too: the log is empty yet.
        browser.driver.find_element(By.ID, "log").click()
        browser.until(HELD_LINE_SHOWN, seconds=2, what="the line after the click")
        self.assertIn("The log is empty", self.check_layout(browser, size)["line"])
        # A stroke: the keypad aside, the picture as large as it can be.
        browser.play(Steps().keys("s", "Enter").wait(17.5))
        layout = self.check_rowing(browser, size)
        if size in self.PHONES:
            self.assertEqual(layout["seat"], "STROKE REPETITION 1 COUNT 1 TENSION 1")
        else:
            self.assertIsNone(layout["seat"], "a tablet's picture is read from the seat")
        # A short tap on Break shows the line.
        tap(browser, browser.driver.find_element(By.ID, "break"))
        self.assertIn("Hold Break", self.check_rowing(browser, size)["line"])
        # At the end one button more: Start again. (The break ends the
        # program at the half stroke's end: its report's key after that.)
        browser.play(Steps().keys("Pause").wait(3).keys("Enter").wait(1))
        browser.until("return !document.getElementById('again').hidden", what="the end")
        self.check_layout(browser, size)

    def check_rowing(self, browser, size):
        layout = self.check_layout(browser, size)
        self.assertEqual(layout["keypad"], 0, "the keypad while rowing")
        self.assertEqual([key["id"] for key in layout["keys"]], ["break", "fullscreen"])
        view, screen = layout["view"], layout["screen"]
        shown_width = min(screen["right"] - screen["left"], (screen["bottom"] - screen["top"]) * 4 / 3)
        self.assertGreaterEqual(shown_width, 0.95 * min(view["width"], view["height"] * 4 / 3),
                                f"the picture is small: {screen} of {view}")
        return layout

    def check_layout(self, browser, size):
        layout = browser.js(self.LAYOUT)
        view, screen = layout["view"], layout["screen"]
        self.assertEqual((view["width"], view["height"]), size)
        self.assertFalse(layout["scrolls"], "the page scrolls")
        for key in layout["keys"]:
            where = f"{key['id']} at {key}"
            self.assertTrue(key["left"] >= 0 and key["top"] >= 0 and key["right"] <= view["width"]
                            and key["bottom"] <= view["height"], f"{where}: not in view {view}")
            self.assertGreaterEqual(key["bottom"] - key["top"], 40, f"{where}: too small to hit")
            self.assertTrue(key["right"] <= screen["left"] or key["left"] >= screen["right"]
                            or key["bottom"] <= screen["top"] or key["top"] >= screen["bottom"],
                            f"{where}: over the picture {screen}")
        # The PC picture (4:3) as large as the box around it lets it be.
        shown_width = min(screen["right"] - screen["left"], (screen["bottom"] - screen["top"]) * 4 / 3)
        self.assertGreaterEqual(shown_width, 0.45 * min(view["width"], view["height"] * 4 / 3),
                                f"the picture is small: {screen} of {view}")
        return layout


def seat_lines(simulator_line):
    """The seat's paragraphs for a simulator's seat line: the phase, then the
    counters as the panel names them (none for 0)."""
    import re
    fields = dict(re.findall(r'(\S+)=("[^"]*"|\S+)', simulator_line))
    lines = [fields["phase"].strip('"')]
    for name, label in (("repetition", "REPETITION"), ("count", "COUNT"), ("tension", "TENSION")):
        if fields[name] != "0":
            lines.append(f"{label} {fields[name]}")
    if "heart-rate" in fields:
        lines.append("HEART RATE " + fields["heart-rate"])
    return lines


@needs("touch")
class ReadableFromTheSeat(PageCase):
    """On a phone, whose picture's text is too small to read from the seat
    (a row of it some 2 mm), the room under the picture shows in large type
    what the program tells of its status panel: the same at every phase as
    the simulator hears it; nothing at a prompt, where the keypad is."""

    def test_the_countdown_a_stroke_its_return_a_rest_and_the_pulse_count(self):
        steps = (new_profile_steps().keys("s", "Enter").wait(8.3).seat().wait(9.2).seat().wait(2.0).seat()
                 .wait(74.5).seat().wait(472.0).seat().wait(15.0).seat())
        browser = self.browser(size=PHONE, touch=True)
        browser.start_test_mode(self.file_url)
        seats = []
        browser.play(steps, seats=seats)
        folder = os.path.join(self.work, "sim")
        run_simulator(steps, folder)
        with open(os.path.join(folder, "output.txt"), encoding="utf-8") as output:
            told = [seat_lines(line) for line in output.read().splitlines() if line.startswith("seat ")]
        self.assertEqual([lines[0] for lines in told],
                         ["Prepare to start...", "STROKE", "RETURN", "REST", "PULSE", "PULSE"])
        # At the pulse question the seat has nothing to say, the keypad is
        # there instead.
        self.assertEqual(seats, told[:-1] + [None])
        self.assertGreater(browser.js("return document.querySelectorAll('#keypad button').length"), 15)
        self.assertTrue(browser.js("return document.getElementById('keypad').getClientRects().length > 0"))
        # Large: the phase three times, the counters twice a row of the
        # picture (as tall as a row of text of 25 in its height).
        browser.play(Steps().text("30").wait(2.0).keys("s", "Enter").wait(17.5))
        sizes = browser.js("var row = document.getElementById('screen').clientWidth * 3 / 4 / 25;"
                           "function size(id) { return parseFloat(getComputedStyle(document.getElementById(id))"
                           "  .fontSize) / row; }"
                           "return [size('seat-phase'), size('seat-count')];")
        self.assertGreaterEqual(sizes[0], 3, sizes)
        self.assertGreaterEqual(sizes[1], 2, sizes)


@needs("touch")
class FullScreenIsThePage(PageCase):
    """Full screen shows the whole page, keypad and controls with the
    picture; where the browser makes no element full screen (an iPhone's
    Safari) the button is not there."""

    def test_the_whole_page_goes_full_screen(self):
        browser = self.browser(size=PHONE, touch=True)
        browser.start_test_mode(self.file_url)
        tap(browser, browser.driver.find_element(By.ID, "fullscreen"))
        browser.until("return document.fullscreenElement === document.documentElement", seconds=5,
                      what="the page full screen")

    @needs("cdp")
    def test_no_button_where_nothing_goes_full_screen(self):
        browser = self.browser(size=PHONE, touch=True)
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: function () { return false; } });"
            "Object.defineProperty(Document.prototype, 'webkitFullscreenEnabled',"
            "  { get: function () { return false; } });")})
        browser.start_test_mode(self.file_url)
        self.assertTrue(browser.js("return document.getElementById('fullscreen').hidden"))
        browser.play(new_profile_steps().keys("s", "Enter").wait(17.5))
        self.assertEqual(browser.js("return Array.from(document.querySelectorAll('#bar button'))"
                                    ".filter(function (e) { return e.getClientRects().length; })"
                                    ".map(function (e) { return e.id; })"), ["break"])


class SameAsTheSimulator(PageCase):
    """The test mode's frames, tones and record against the simulator's."""

    def test_a_profile_typed_on_the_keyboard(self):
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        # Real key presses, at fixed virtual instants.
        steps = new_profile_steps("Anna Berg", "42").shot("home.png")
        for kind, value in steps.steps:
            if kind == "wait":
                browser.js("vornakTest.advance(arguments[0])", value)
            elif kind == "keys":
                browser.keys(value)
        shots = {}
        browser.play(Steps().shot("home.png"), shots)
        _, record = run_simulator(steps, os.path.join(self.work, "sim"))
        self.assertEqual(browser.stored(), record)
        self.assertEqual(len(record), 54)
        self.compare_shots(shots, os.path.join(self.work, "sim"))

    @needs("coarse pointer")
    def test_a_profile_typed_on_the_keypad(self):
        browser = self.browser(size=PHONE, touch=True)
        browser.start_test_mode(self.file_url)
        browser.js("vornakTest.advance(3.5)")

        def tap(key):
            browser.click(f"#keypad button[data-key='{key}']")

        for key in ["c", "Enter"]:
            tap(key)
        browser.js("vornakTest.advance(0.5)")
        for key in ["y", "Enter"]:
            tap(key)
        browser.js("vornakTest.advance(0.5)")
        # The name through the device's own keyboard (the typing field).
        browser.click("#keyboard")
        browser.send_keys("#typing", "Bo Ek")
        tap("Enter")
        browser.js("vornakTest.advance(0.5)")
        for key in ["3", "7", "Enter"]:
            tap(key)
        browser.js("vornakTest.advance(1.0)")
        _, record = run_simulator(new_profile_steps("Bo Ek", "37"), os.path.join(self.work, "sim"))
        self.assertEqual(browser.stored(), record)

    def test_a_workout_stroke_rest_and_pulse_question(self):
        # The instants: the countdown, the first stroke's two halves, the
        # first rest, then the pulse question after the last repetition.
        steps = (new_profile_steps().keys("s", "Enter").wait(8.3).shot("countdown.png").wait(8.7)
                 .shot("stroke.png").wait(2.5).shot("stroke2.png").wait(74.5).shot("rest.png").wait(581.2)
                 .shot("pulse.png").text("30").wait(2.0).shot("after.png"))
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        shots = {}
        browser.play(steps, shots)
        folder = os.path.join(self.work, "sim")
        tones, record = run_simulator(steps, folder)
        self.assertGreater(len(tones.splitlines()), 100)
        self.assertEqual(browser.js("return vornakTest.tones()"), tones)
        self.compare_shots(shots, folder)
        self.assertEqual(browser.stored(), record)
        self.assertEqual(browser.stored("vornak20/vornak20-logbook.csv"),
                         open(os.path.join(folder, "vornak20-logbook.csv"), "rb").read())

    def test_ctrl_break_in_a_workout_ends_the_program(self):
        steps = new_profile_steps().keys("s", "Enter").wait(15.3).keys("Pause").wait(1).shot("break.png")
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        shots = {}
        browser.play(steps, shots)
        folder = os.path.join(self.work, "sim")
        run_simulator(steps, folder)
        self.compare_shots(shots, folder)
        self.assertIsNone(browser.js("return vornakTest.status()"))
        browser.play(Steps().keys("Enter").wait(0.5))
        self.assertEqual(browser.js("return vornakTest.status()"), 0)
        self.assertFalse(browser.js("return document.getElementById('again').hidden"))
        # Start again: the program anew, its title first.
        browser.click("#again")
        browser.until("return vornakTest.status() === null && vornakTest.frame() && vornakTest.frame().height == 400")


@needs("touch")
class BreakNeedsAHold(PageCase):
    """Break among the page's controls ends a workout only when a finger
    holds it for a second: a tap says how and the workout goes on."""

    def test_a_tap_goes_on_and_a_held_break_ends_the_workout(self):
        rowing = new_profile_steps().keys("s", "Enter").wait(15.3)
        browser = self.browser(size=PHONE, touch=True)
        browser.start_test_mode(self.file_url)
        browser.play(rowing)
        key = browser.driver.find_element(By.ID, "break")
        tap(browser, key)
        self.assertIn("Hold Break", browser.line())
        shots = {}
        browser.play(Steps().wait(1).shot("tapped.png"), shots)
        tap(browser, key, hold_seconds=1.4)
        browser.play(Steps().wait(1).shot("held.png"), shots)
        self.assertIsNone(browser.js("return vornakTest.status()"))
        # The tap changed nothing; the hold is the break, at its instant.
        steps = (new_profile_steps().keys("s", "Enter").wait(15.3).wait(1).shot("tapped.png").keys("Pause").wait(1)
                 .shot("held.png"))
        folder = os.path.join(self.work, "sim")
        run_simulator(steps, folder)
        self.compare_shots(shots, folder)
        browser.play(Steps().keys("Enter").wait(0.5))
        self.assertEqual(browser.js("return vornakTest.status()"), 0)


@needs("touch")
class ByTapsAlone(PageCase):
    """A rower with a phone on the machine's arm and nothing but a finger:
    sets up a profile, rows, answers the pulse question and starts again."""

    # The page's audio contexts and each buffer it starts: the context's
    # state then, where on the audio clock, how late, and where stopped.
    WATCH = ("window.watched = { contexts: [], starts: [] }; var Real = window.AudioContext;"
             "window.AudioContext = function (options) { var context = new Real(options);"
             " watched.contexts.push(context); return context; };"
             "window.AudioContext.prototype = Real.prototype;"
             "var start = AudioBufferSourceNode.prototype.start;"
             "AudioBufferSourceNode.prototype.start = function (when, offset) {"
             "  var context = this.context;"
             "  this.watched = { state: context.state, when: when || 0, now: context.currentTime,"
             "    seconds: this.buffer.duration, offset: offset || 0, stop: null };"
             "  watched.starts.push(this.watched); return start.apply(this, arguments); };"
             "var stop = AudioBufferSourceNode.prototype.stop;"
             "AudioBufferSourceNode.prototype.stop = function (when) {"
             "  if (this.watched) this.watched.stop = Math.max(when || 0, this.context.currentTime);"
             "  return stop.apply(this, arguments); };")

    KEYPAD_SHOWN = "return document.getElementById('keypad').getClientRects().length > 0"

    def tap_keys(self, browser, keys):
        """Each key by a finger: the keypad's where it has the key, else the
        device's own keyboard (the typing field, brought by Keyboard)."""
        typed = ""
        for key in keys + [None]:
            on_keypad = key is not None and browser.js(
                "return !!document.querySelector(`#keypad button[data-key='${arguments[0]}']`)", key)
            if typed and (key is None or on_keypad):
                tap(browser, browser.driver.find_element(By.ID, "keyboard"))
                browser.driver.find_element(By.ID, "typing").send_keys(typed)
                typed = ""
            if key is None:
                break
            if on_keypad:
                tap(browser, keypad_key(browser, key))
            else:
                typed += key

    def test_a_reset_a_workout_its_pulse_question_and_the_next_workout(self):
        steps = (new_profile_steps("Bo Ek", "37").keys("s", "Enter").wait(17.5).wait(563.5).text("30").wait(2.0)
                 .keys("s", "Enter").wait(17.5))
        browser = self.browser(size=PHONE, touch=True)
        browser.start_test_mode(self.file_url)
        for kind, value in steps.steps:
            if kind == "wait":
                browser.js("vornakTest.advance(arguments[0])", value)
                # Rowing, the keypad steps aside: nothing there to tap.
                rowing = browser.js("return vornakTest.text().indexOf('STROKE') >= 0")
                self.assertEqual(browser.js(self.KEYPAD_SHOWN), not rowing)
            else:
                self.tap_keys(browser, value)
        folder = os.path.join(self.work, "sim")
        _, record = run_simulator(steps, folder)
        self.assertEqual(browser.stored(), record)
        self.assertEqual(browser.stored("vornak20/vornak20-logbook.csv"),
                         open(os.path.join(folder, "vornak20-logbook.csv"), "rb").read())

    @needs("cdp")
    def test_the_sound_runs_from_the_first_tap_and_the_first_beeps_are_heard(self):
        browser = self.browser(size=PHONE, touch=True, autoplay=False)
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": self.WATCH})
        browser.open(self.file_url)
        self.assertIn("Sound starts", browser.line())
        browser.until(self.KEYPAD_SHOWN, seconds=10, what="the keypad at the menu")
        self.tap_keys(browser, ["c", "Enter"])
        browser.until("return watched.contexts.length > 0 && watched.contexts[0].state === 'running'", seconds=5,
                      what="the sound after the first tap")
        self.assertEqual(browser.line(), "")
        for keys in (["y", "Enter"], list("Bo Ek") + ["Enter"], ["3", "7", "Enter"]):
            time.sleep(0.5)
            self.tap_keys(browser, keys)
        time.sleep(1.0)
        before = browser.js("return watched.starts.length")
        self.tap_keys(browser, ["s", "Enter"])
        # The countdown's first pair of beeps (10 service periods of the
        # tone service each: 0.566 s), each started on time on a running
        # context and played whole, to the next one's start.
        beeps = browser.until(f"var beeps = watched.starts.slice({before}).filter(function (s) "
                              "{ return s.seconds > 0.4; }); return beeps.length >= 2 && beeps.slice(0, 2);",
                              seconds=10, what="the first countdown pair")
        for beep in beeps:
            self.assertEqual(beep["state"], "running", beep)
            self.assertGreaterEqual(beep["when"], beep["now"], f"started late: {beep}")
            self.assertEqual(beep["offset"], 0, beep)
            heard = (beep["stop"] if beep["stop"] is not None else beep["when"] + beep["seconds"]) - beep["when"]
            self.assertGreater(heard, 0.565, f"cut: {beep}")
        # A finger held on Break for a second ends it through the break end,
        # whose key the keypad gives again.
        self.assertFalse(browser.js(self.KEYPAD_SHOWN), "the keypad in the countdown")
        tap(browser, browser.driver.find_element(By.ID, "break"), hold_seconds=1.2)
        browser.until(self.KEYPAD_SHOWN, seconds=10, what="the break end's key")
        self.tap_keys(browser, ["Enter"])
        browser.until("return !document.getElementById('again').hidden", seconds=10, what="the end")


@needs("touch", "cdp")
class SoundFromTheFirstTap(PageCase):
    """With the autoplay rule browsers ship with, one tap of a finger on the
    keypad starts the sound: to the web a finger's touch down is no gesture
    that may start it, its lift is."""

    # The page's audio contexts, for the test to ask their state.
    WATCH = ("window.vornakContexts = []; var Real = window.AudioContext;"
             "window.AudioContext = function (options) { var context = new Real(options);"
             " window.vornakContexts.push(context); return context; };"
             "window.AudioContext.prototype = Real.prototype;")

    def test_one_tap_of_a_finger_starts_the_sound(self):
        browser = self.browser(size=PHONE, touch=True, autoplay=False)
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": self.WATCH})
        browser.open(self.file_url)
        browser.until("return document.getElementById('line').textContent.indexOf('Sound starts') >= 0",
                      what="the line that says sound needs a tap")
        browser.until("return document.getElementById('keypad').getClientRects().length > 0", seconds=10,
                      what="the keypad at the menu")
        key = browser.driver.find_element(By.CSS_SELECTOR, "#keypad button[data-key='Enter']")
        finger = ActionBuilder(browser.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        finger.pointer_action.move_to(key).pointer_down().pause(0.05).pointer_up()
        finger.perform()
        browser.until("return vornakContexts.length > 0 && vornakContexts[0].state === 'running'", seconds=5,
                      what="the sound after one tap")
        browser.until("return document.getElementById('line').textContent === ''", seconds=5,
                      what="the line gone once the sound runs")


@needs("browser log")
class StartsAgainAndAgain(PageCase):
    """Start again as often as a user likes: each end leaves no error in the
    console and nothing of the ended program in the test mode's handle, and
    the program started last works as the first did."""

    def test_four_ends_and_starts(self):
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        for _ in range(4):
            browser.js("vornakTest.advance(3.5)")
            ActionChains(browser.driver).send_keys("x").send_keys(Keys.ENTER).perform()
            browser.js("vornakTest.advance(1)")
            browser.until("return !document.getElementById('again').hidden", what="the end")
            self.assertEqual(browser.js("return vornakTest.status()"), 0)
            self.assertEqual(browser.js("return [vornakTest.text(), vornakTest.frame(), vornakTest.tones()]"),
                             ["", None, ""])
            browser.driver.find_element(By.ID, "again").click()
            browser.until("return vornakTest.status() === null && vornakTest.frame() && "
                          "vornakTest.frame().height == 400", what="the title again")
        shots = {}
        browser.play(new_profile_steps().shot("home.png"), shots)
        folder = os.path.join(self.work, "sim")
        _, record = run_simulator(new_profile_steps().shot("home.png"), folder)
        self.assertEqual(browser.stored(), record)
        self.compare_shots(shots, folder)
        errors = [entry["message"] for entry in browser.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])


@needs("cdp")
class RestsOnlyOutsideAWorkout(PageCase):
    """The audio rests after 2.5 s of quiet at the menu and wakes at the
    next key there, before the tone that key may bring; in a workout it
    never rests, though at the slowest rate (5) a half stroke is 6 s of
    which its tone takes 0.3 s."""

    STATES = ("watched.states = [];"
              "setInterval(function () { var context = watched.contexts[0]; if (!context) return;"
              "  var last = watched.states[watched.states.length - 1];"
              "  if (!last || last[1] !== context.state) watched.states.push([performance.now(), context.state]);"
              "}, 10);")

    def test_rests_at_the_menu_wakes_at_a_key_and_never_in_a_workout(self):
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        # A profile rowing at rate 5: the editor's prompts are the name, the
        # age, the tension, the rate and the level (0 or nothing: unchanged).
        browser.play(new_profile_steps().keys("e", "Enter").wait(0.5).keys("Enter").wait(0.5)
                     .text("0").wait(0.5).text("0").wait(0.5).text("5").wait(0.5).text("0").wait(1.0))
        self.assertEqual(struct.unpack("<h", browser.stored()[44:46])[0], 5, "the rate")
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": ByTapsAlone.WATCH + self.STATES})
        browser.open(self.file_url)
        browser.until(KeepsTheToneToTheScreen.HOME_SCREEN, what="the home screen")
        ActionChains(browser.driver).move_to_element(browser.driver.find_element(By.ID, "picture")).click().perform()
        browser.until("return watched.states.some(function (s) { return s[1] === 'running'; })", seconds=5,
                      what="the sound after a click")
        browser.until("var last = watched.states[watched.states.length - 1]; return last[1] === 'suspended';",
                      seconds=6, what="the audio resting at the menu")
        tones = browser.js("return watched.starts.length")
        ActionChains(browser.driver).send_keys("s").perform()
        browser.until("return watched.states[watched.states.length - 1][1] === 'running'", seconds=3,
                      what="the audio awake at a key of the menu")
        self.assertEqual(browser.js("return watched.starts.length"), tones, "awake before any tone")
        woke = browser.js("return watched.states.length")
        ActionChains(browser.driver).send_keys(Keys.ENTER).perform()
        # The countdown (17 s), then a stroke, its return and the next stroke.
        browser.until(f"return watched.starts.slice({tones}).filter(function (s) {{ return s.seconds < 0.4; }})"
                      ".length >= 3", seconds=50, what="three half strokes")
        states = browser.js(f"return watched.states.slice({woke})")
        self.assertEqual(states, [], f"the audio rested in the workout: {states}")


class KeepsTheProfile(PageCase):
    def test_a_reload_keeps_the_profile(self):
        browser, saved = self.browser_with_profile()
        self.check_kept(browser, saved)

    @needs("restart keeps storage")
    def test_a_browser_restarted_on_its_profile_keeps_the_profile(self):
        browser, saved = self.browser_with_profile()
        browser.restart()
        self.check_kept(browser, saved)

    def check_kept(self, browser, saved):
        """The page opened again holds SAVED and shows the home screen the
        simulator shows with it."""
        self.assertEqual(len(saved), 54)
        browser.start_test_mode(self.file_url)
        shots = {}
        browser.play(Steps().wait(3.5).shot("home.png"), shots)
        self.assertEqual(browser.stored(), saved)
        folder = os.path.join(self.work, "sim")
        run_simulator(Steps().wait(3.5).shot("home.png"), folder, profile=saved)
        self.compare_shots(shots, folder)

    @needs("downloads")
    def test_a_profile_moves_to_the_native_program_and_back(self):
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        browser.play(new_profile_steps("Carl Dahl", "51"))
        browser.click("#save")
        downloaded = browser.downloaded("vornak20.dat")
        self.assertEqual(downloaded, browser.stored())
        # The native program takes it and rows a workout on it...
        folder = os.path.join(self.work, "native")
        os.makedirs(folder)
        shutil.copy(PICTURES, os.path.join(folder, "vornak20.pic"))
        with open(os.path.join(folder, "vornak20.dat"), "wb") as record:
            record.write(downloaded)
        workout = "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 25\nkey Enter\nuntil SELECTION:? \n"
        subprocess.run([NATIVE_SIM, "-"], input=workout.encode(), cwd=folder, stdout=subprocess.DEVNULL, timeout=120,
                       check=False)
        with open(os.path.join(folder, "vornak20.dat"), "rb") as record:
            native_record = record.read()
        self.assertNotEqual(native_record, downloaded)
        # ...and the page loads what the native program saved, at the menu.
        native_file = os.path.join(self.work, "from-native.dat")
        with open(native_file, "wb") as record:
            record.write(native_record)
        browser.play(Steps().wait(1))
        browser.js("document.getElementById('load-file').hidden = false")
        browser.send_keys("#load-file", native_file)
        browser.until("return document.getElementById('ask').open", what="the question")
        browser.click("#ask-yes")
        browser.until("return localStorage.getItem(arguments[0]) !== null && "
                      "localStorage.getItem(arguments[0]).length === 54".replace("arguments[0]", repr(PROFILE_KEY)))
        self.assertEqual(browser.stored(), native_record)
        self.assertIn("loaded", browser.line())

    def test_a_profile_is_not_loaded_during_a_workout(self):
        browser = self.browser()
        browser.start_test_mode(self.file_url)
        browser.play(new_profile_steps().keys("s", "Enter").wait(20))
        # Rowing, the button is not there; at the pulse question, a prompt
        # inside the workout, it is, and says no.
        self.assertFalse(browser.js("return document.getElementById('load').getClientRects().length > 0"))
        browser.play(Steps().wait(570))
        self.assertIn("# BEATS =?", browser.js("return vornakTest.text()"))
        browser.click("#load")
        self.assertIn("not during a workout", browser.line())


def tiny_png():
    """A 1 x 1 PNG: a picture someone might pick by mistake."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\x00\x00")) + chunk(b"IEND", b""))


def level_of(record):
    return struct.unpack("<h", record[42:44])[0]


def home_screen(browser):
    """The program's screen once its title has gone (3 s). The program a
    load starts anew is at its title only a moment after the answer: time
    let pass before would pass before its clock starts."""
    browser.until("return vornakTest.frame() && vornakTest.frame().height == 400", what="the title")
    browser.play(Steps().wait(3.5))
    return browser.js("return vornakTest.text()")


def advance_until(browser, text, step=5.0, limit_s=1500):
    """Lets virtual time pass in steps until TEXT stands on the program's screen."""
    for _ in range(int(limit_s / step)):
        if text in browser.js("return vornakTest.text()"):
            return
        browser.js("vornakTest.advance(arguments[0])", step)
    raise AssertionError(f"{text!r} never showed")


class LoadsOnlyAProfile(PageCase):
    """Load profile takes a profile and nothing else, asks before it
    replaces the one the page holds, and keeps that one to bring back."""

    def write(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def choose(self, browser, path):
        # As the button does: the same file chosen again is news.
        browser.js("var input = document.getElementById('load-file'); input.value = ''; input.hidden = false")
        browser.send_keys("#load-file", path)
        browser.js("document.getElementById('load-file').hidden = true")

    def asked(self, browser):
        return browser.until("var d = document.getElementById('ask'); return d && d.open && d.textContent",
                             what="the question")

    def answer(self, browser, yes):
        browser.click("#ask-yes" if yes else "#ask-no")
        browser.until("return !document.getElementById('ask').open", what="the question's close")

    def sim_profile(self, name, age, level):
        """A profile as the native program writes it: made with C, its
        level set with E."""
        steps = (new_profile_steps(name, age).keys("e", "Enter").wait(0.5).keys("Enter").wait(0.5)
                 .text("0").wait(0.5).text("0").wait(0.5).text("0").wait(0.5).text(str(level)).wait(1))
        _, record = run_simulator(steps, os.path.join(self.work, "sim-" + name.split()[0]))
        self.assertEqual(level_of(record), level)
        return record

    def test_stray_files_are_refused_and_the_profile_kept(self):
        run_simulator(new_profile_steps().keys("s", "Enter").wait(675.2).text("30").wait(2),
                      os.path.join(self.work, "sim-log"))
        with open(os.path.join(self.work, "sim-log", "vornak20-logbook.csv"), "rb") as file:
            log = file.read()
        self.assertGreater(len(log), 54)
        good = self.sim_profile("Bo Ek", "37", 4)
        damaged_level = good[:42] + struct.pack("<h", 26996) + good[44:]
        cases = [  # file name, bytes, words the refusal says
            ("vornak20-logbook.csv", log, f"{len(log)} bytes"),
            ("rower.png", tiny_png(), f"{len(tiny_png())} bytes"),
            ("empty.dat", b"", "empty"),
            ("big.csv", log * (70000 // len(log) + 1), "bytes, and a profile is 54 bytes"),
            ("cut.dat", good[:53], "53 bytes"),
            ("longer.dat", good + b"\r\n", "56 bytes"),
            ("log-start.dat", log[:54], "date"),
            ("level.dat", damaged_level, "level"),
            ("noise.dat", bytes((i * 97 + 13) % 256 for i in range(54)), "name"),
        ]
        browser, saved = self.browser_with_profile()
        for name, data, words in cases:
            with self.subTest(name):
                self.choose(browser, self.write(name, data))
                told = browser.until("var t = document.getElementById('line').textContent; "
                                     "return t.indexOf(arguments[0]) >= 0 && t".replace("arguments[0]", repr(name)),
                                     what=name)
                self.assertIn("not a profile", told)
                self.assertIn(words, told)
                self.assertFalse(browser.js("return document.getElementById('ask').open"), name)
                self.assertEqual(browser.stored(), saved, name)
                self.assertIn("Anna Berg", browser.js("return vornakTest.text()"), name)
                browser.js("document.getElementById('line').textContent = ''")

    def test_a_profile_replaces_only_when_asked_and_the_old_one_comes_back(self):
        carl = self.sim_profile("Carl Dahl", "51", 7)
        browser, anna = self.browser_with_profile()
        self.assertTrue(browser.js("return document.getElementById('restore').hidden"))
        path = self.write("carl.dat", carl)
        # Asked, and declined: nothing changes.
        self.choose(browser, path)
        question = self.asked(browser)
        for words in ["Carl Dahl", "51", "7", "Anna Berg"]:
            self.assertIn(words, question)
        self.assertEqual(browser.stored(), anna)
        self.answer(browser, yes=False)
        self.assertEqual(browser.stored(), anna)
        # Asked again, and taken: the program starts anew with it.
        self.choose(browser, path)
        self.asked(browser)
        self.answer(browser, yes=True)
        self.assertEqual(browser.stored(), carl)
        self.assertIn("Carl Dahl", home_screen(browser))
        self.assertIn("Anna Berg", browser.line())
        # The one it replaced comes back with the button, asked the same way.
        self.assertTrue(browser.js("return document.getElementById('restore').getClientRects().length > 0"))
        browser.click("#restore")
        question = self.asked(browser)
        self.assertIn("Anna Berg", question)
        self.assertIn("42", question)
        self.answer(browser, yes=True)
        self.assertEqual(browser.stored(), anna)
        self.assertIn("Anna Berg", home_screen(browser))
        # ...and the one loaded is kept in its turn.
        browser.click("#restore")
        self.assertIn("Carl Dahl", self.asked(browser))
        self.answer(browser, yes=False)
        self.assertEqual(browser.stored(), anna)


    def test_the_question_has_the_keys(self):
        carl = self.sim_profile("Carl Dahl", "51", 7)
        browser, anna = self.browser_with_profile()
        self.choose(browser, self.write("carl.dat", carl))
        self.asked(browser)
        # Typed while it asks, X and Enter never reach the program's menu;
        # Esc answers no.
        browser.keys(["x", "Escape"])
        browser.until("return !document.getElementById('ask').open", what="the question's close")
        browser.play(Steps().wait(0.5))
        self.assertIsNone(browser.js("return vornakTest.status()"))
        self.assertNotIn("SELECTION:? x", browser.js("return vornakTest.text()"))
        self.assertEqual(browser.stored(), anna)


@needs("cdp")
class FitsTheScreenWithRestore(FitsTheScreen):
    """The same with one button more from the start: Restore profile, once
    a loaded profile has replaced another."""

    def browser(self, **options):
        browser = super().browser(**options)
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "localStorage.setItem('vornak20-kept/vornak20.dat', 'x'.repeat(54));"})
        return browser

    def check_layout(self, browser, size):
        if not browser.js("return document.body.classList.contains('pacing')"):
            self.assertFalse(browser.js("return document.getElementById('restore').hidden"))
        return super().check_layout(browser, size)


@needs("host rules")
class OneCopyOnEveryAddress(PageCase):
    """Served over plain http from a name on the network, the page is not a
    secure context (no Web Locks): one tab runs, a second is refused."""

    HOST = "vornak.test"

    def insecure_url(self, name="vornak20.html"):
        return self.served_url(name).replace("127.0.0.1", self.HOST)

    def insecure_browser(self):
        return self.browser(host_name=self.HOST)

    def assert_insecure(self, browser):
        self.assertEqual(browser.js("return [window.isSecureContext, !!navigator.locks]"), [False, False])

    def refused(self, browser):
        return browser.until("var t = document.getElementById('line').textContent; "
                             "return t.indexOf('already running') >= 0 && t", what="the refusal")

    def test_a_second_tab_is_refused_and_the_first_keeps_its_level(self):
        url = self.insecure_url()
        browser = self.insecure_browser()
        browser.start_test_mode(url)
        self.assert_insecure(browser)
        browser.play(new_profile_steps())
        first = browser.handle()
        second = browser.new_tab()
        browser.open(url + "?test")
        # (Had it run, it would now stand at its menu with level 1 read.)
        time.sleep(1.5)
        browser.play(Steps().wait(3.5))
        # The first rows and earns level 2 (a pulse far below its zone)...
        browser.switch_to(first)
        browser.play(Steps().keys("s", "Enter"))
        advance_until(browser, "# BEATS")
        browser.play(Steps().text("20").wait(2))
        self.assertEqual(level_of(browser.stored()), 2)
        # ...which the second, had it run, would save over from what it read.
        browser.switch_to(second)
        browser.play(Steps().keys("e", "Enter").wait(0.5).keys("Enter").wait(0.5).text("0").wait(0.5).text("0")
                     .wait(0.5).text("0").wait(0.5).text("0").wait(1))
        self.assertEqual(level_of(browser.stored()), 2)
        self.assertIn("another tab", self.refused(browser))
        self.assertEqual(browser.js("return document.getElementById('picture').width"), 300)
        # Closed, the first frees the profile at once.
        browser.switch_to(first)
        browser.close_tab()
        browser.switch_to(second)
        browser.start_test_mode(url)
        self.assertIn("Anna Berg", home_screen(browser))

    def test_a_tab_whose_lease_another_took_stops(self):
        # As a tab frozen in the background finds when it wakes: another
        # took its lease over meanwhile, and has read the profile since.
        url = self.insecure_url()
        browser = self.insecure_browser()
        browser.start_test_mode(url)
        browser.play(new_profile_steps())
        saved = browser.stored()
        first = browser.handle()
        browser.new_tab()
        browser.navigate(url.replace("vornak20.html", "elsewhere.html"))  # the same origin
        browser.js("localStorage.setItem('vornak20-lease', JSON.stringify({ tab: 'woken elsewhere', "
                   "until: Date.now() + 60000 }))")
        browser.switch_to(first)
        told = browser.until("var t = document.getElementById('line').textContent; "
                             "return t.indexOf('has stopped') >= 0 && t", what="the stop")
        self.assertIn("another tab", told)
        browser.play(Steps().keys("c", "Enter").wait(0.5).keys("y", "Enter").wait(0.5).text("Eve").wait(0.5)
                     .text("30").wait(1))
        self.assertEqual(browser.stored(), saved)

    @needs("cdp")
    def test_a_killed_tab_holds_the_profile_only_until_its_lease_runs_out(self):
        url = self.insecure_url()
        browser = self.insecure_browser()
        browser.open(url)
        self.assert_insecure(browser)
        browser.until("return document.getElementById('picture').width > 1", what="the first tab")
        first = browser.driver.current_window_handle
        browser.driver.switch_to.new_window("tab")
        second = browser.driver.current_window_handle
        # The first, in front again, is killed with no chance to let go.
        browser.driver.switch_to.window(first)
        try:
            browser.driver.execute_cdp_cmd("Page.crash", {})
        except WebDriverException:
            pass  # the tab is gone before it answers
        browser.driver.switch_to.window(second)
        started = time.monotonic()
        browser.open(url)
        self.refused(browser)
        # Reloaded once the dead tab's lease is stale, the page runs.
        while time.monotonic() - started < 40:
            time.sleep(1)
            browser.open(url)
            if "already running" not in browser.line():
                break
        browser.until("return document.getElementById('picture').width > 1", what="the page after the lease")
        self.assertNotIn("already running", browser.line())
        self.assertLess(time.monotonic() - started, 30)


@needs("touch")
class KeepsTheScreenOn(PageCase):
    """Where the browser gives the page no Wake Lock (an insecure address)
    or refuses it, a clip of the page's own plays while the program runs and
    is seen, as browsers keep the screen on for a video that plays, and the
    line under the picture says why; it stops when the program ends. Where
    the lock holds (from the file itself) no clip plays and nothing is said."""

    HOST = OneCopyOnEveryAddress.HOST
    insecure_url = OneCopyOnEveryAddress.insecure_url
    LAYOUT = FitsTheScreen.LAYOUT

    # The clip as the page shows it, None where there is none.
    CLIP = ("var v = document.getElementById('awake'); if (!v) return null;"
            "var r = v.getBoundingClientRect(), s = getComputedStyle(v);"
            "return { playing: !v.paused && !v.ended, time: v.currentTime, duration: v.duration,"
            "  muted: v.muted, volume: v.volume, loop: v.loop, inline: v.playsInline,"
            "  audio: v.webkitAudioDecodedByteCount || 0, video: v.webkitVideoDecodedByteCount || 0,"
            "  shown: v.getClientRects().length > 0 && s.visibility === 'visible' && parseFloat(s.opacity) > 0,"
            "  box: { id: 'awake', left: r.left, top: r.top, right: r.right, bottom: r.bottom } };")
    # Every screen lock the page was given, in the order given.
    LOCKS = ("window.vornakLocks = []; var request = WakeLock.prototype.request;"
             "WakeLock.prototype.request = function (type) { var asked = request.call(this, type);"
             " asked.then(function (lock) { vornakLocks.push(lock); }, function () {}); return asked; };")
    INSECURE = "This address is not secure"
    REFUSED = "The browser refused to keep the screen on"

    def insecure_browser(self, size=PHONE, **options):
        # (Made after the server, so that it is closed first: the server
        # waits for the browser's idle connections.)
        return self.browser(size=size, touch=True, arguments=[f"--host-resolver-rules=MAP {self.HOST} 127.0.0.1"],
                            **options)

    def clip(self, browser):
        return browser.js(self.CLIP)

    def assert_plays(self, browser):
        """The clip plays: not paused, its time going on."""
        browser.until("var v = document.getElementById('awake'); return v && !v.paused && v.currentTime > 0",
                      seconds=10, what="the clip")
        before = self.clip(browser)
        time.sleep(1.0)
        after = self.clip(browser)
        self.assertTrue(after["playing"], after)
        self.assertGreater((after["time"] - before["time"]) % before["duration"], 0.5, (before, after))
        return after

    def assert_in_view(self, browser, size):
        """Shown, in the viewport, over neither the picture nor a button;
        the page fits the screen as ever."""
        clip = self.clip(browser)
        box, view = clip["box"], {"width": size[0], "height": size[1]}
        self.assertTrue(clip["shown"], clip)
        self.assertTrue(box["right"] > box["left"] and box["bottom"] > box["top"], box)
        self.assertTrue(box["left"] >= 0 and box["top"] >= 0 and box["right"] <= size[0] and box["bottom"] <= size[1],
                        f"the clip {box} is not in view {view}")
        # The page's own layout holds with the line that says why.
        layout = FitsTheScreen.check_layout(self, browser, size)
        for other in [layout["screen"]] + layout["keys"]:
            self.assertTrue(box["right"] <= other["left"] or box["left"] >= other["right"]
                            or box["bottom"] <= other["top"] or box["top"] >= other["bottom"],
                            f"the clip {box} is over {other}")

    def told(self, browser, words):
        import json
        return browser.until("var t = document.getElementById('line').textContent; "
                             f"return t.indexOf({json.dumps(words)}) >= 0 && t", what=f"the line saying {words!r}")

    def test_an_insecure_address_plays_the_clip_and_says_why(self):
        url = self.insecure_url()
        browser = self.insecure_browser()
        browser.start_test_mode(url)
        self.assertEqual(browser.js("return [window.isSecureContext, !!navigator.wakeLock]"), [False, False])
        self.assertIn("open the file itself, or serve it over https", self.told(browser, self.INSECURE))
        clip = self.assert_plays(browser)
        # What each engine asks of a video to keep the screen on for it: a
        # sound track it may play (WebKit and Gecko, and Chromium for one
        # this small), so not muted; and no loop (WebKit), so it goes back to
        # its start by itself, again and again.
        self.assertEqual([clip["muted"], clip["volume"], clip["loop"], clip["inline"]], [False, 1, False, True])
        self.assertLess(clip["duration"], 5)
        times = []
        for _ in range(int(clip["duration"] * 4) + 8):
            now = self.clip(browser)
            self.assertTrue(now["playing"], now)
            times.append(now["time"])
            time.sleep(0.25)
        self.assertTrue(any(b < a for a, b in zip(times, times[1:])), f"the clip never went back: {times}")
        self.assertGreater(self.clip(browser)["audio"], 0)
        self.assert_in_view(browser, PHONE)
        # While rowing too, the picture as large as it gets.
        browser.play(new_profile_steps().keys("s", "Enter").wait(17.5))
        self.assertTrue(browser.js("return document.body.classList.contains('pacing')"))
        self.assert_plays(browser)
        self.assert_in_view(browser, PHONE)
        # The program's end stops it; Start again plays it again.
        browser.play(Steps().keys("Pause").wait(3).keys("Enter").wait(1))
        browser.until("return !document.getElementById('again').hidden", what="the end")
        browser.until("return document.getElementById('awake').paused", seconds=5, what="the clip stopped")
        browser.driver.find_element(By.ID, "again").click()
        self.assert_plays(browser)
        self.told(browser, self.INSECURE)

    def test_on_a_phone_on_its_side_it_is_over_no_key(self):
        # Where the page is tightest: the keypad beside the picture, then
        # the picture as large as it gets with the controls beside it.
        for size in [(844, 390), (844, 320)]:
            with self.subTest(size=size):
                url = self.insecure_url()  # (a server for each browser)
                browser = self.insecure_browser(size=size)
                browser.start_test_mode(url)
                browser.play(new_profile_steps())
                self.assert_plays(browser)
                self.assert_in_view(browser, size)
                browser.play(Steps().keys("s", "Enter").wait(17.5))
                self.assertTrue(browser.js("return document.body.classList.contains('pacing')"))
                self.assert_in_view(browser, size)

    def test_each_of_its_forms_plays_with_its_sound_track(self):
        # WebM for the engines that play it, MP4 (H.264, AAC) for the rest:
        # each, alone, decodes to pictures and sound.
        url = self.insecure_url()
        browser = self.insecure_browser()
        browser.open(url)
        sources = browser.js("return Array.from(document.querySelectorAll('#awake source'))"
                             ".map(function (s) { return [s.type, s.src]; })")
        self.assertEqual([kind.split(";")[0] for kind, _ in sources], ["video/webm", "video/mp4"])
        for kind, url in sources:
            with self.subTest(kind=kind):
                self.assertTrue(url.startswith("data:video/"), url[:40])
                self.assertLess(len(url), 8000, "a clip of a few KB")
                self.assertEqual(browser.js("return document.createElement('video').canPlayType(arguments[0])",
                                            kind), "probably")
                decoded = browser.driver.execute_async_script(
                    "var done = arguments[1], v = document.createElement('video'); v.src = arguments[0];"
                    "v.playsInline = true; document.body.appendChild(v);"
                    "v.play().then(function () { setTimeout(function () { done({ duration: v.duration,"
                    "  audio: v.webkitAudioDecodedByteCount, video: v.webkitVideoDecodedByteCount,"
                    "  width: v.videoWidth }); v.remove(); }, 1500); },"
                    "  function (error) { done({ error: String(error) }); });", url)
                self.assertNotIn("error", decoded)
                self.assertGreater(decoded["audio"], 0, decoded)
                self.assertGreater(decoded["video"], 0, decoded)
                self.assertGreater(decoded["width"], 0, decoded)
                self.assertAlmostEqual(decoded["duration"], 4, delta=0.1)

    def test_where_the_browser_needs_a_gesture_the_first_tap_starts_it(self):
        url = self.insecure_url()
        browser = self.insecure_browser(autoplay=False)
        browser.open(url)
        # The line for the sound stands first; the clip waits for the tap.
        self.told(browser, "Sound starts")
        browser.until("return document.getElementById('keypad').getClientRects().length > 0", seconds=10,
                      what="the keypad at the menu")
        self.assertFalse(self.clip(browser)["playing"])
        tap(browser, keypad_key(browser, "Enter"))
        self.assert_plays(browser)
        self.told(browser, self.INSECURE)

    def test_a_refused_lock_plays_the_clip_and_says_so(self):
        browser = self.browser(size=PHONE, touch=True)
        browser.driver.execute_cdp_cmd("Browser.setPermission", {"permission": {"name": "screen-wake-lock"},
                                                                 "setting": "denied"})
        browser.start_test_mode(self.file_url)
        self.assertTrue(browser.js("return window.isSecureContext && !!navigator.wakeLock"))
        self.told(browser, self.REFUSED)
        self.assertNotIn(self.INSECURE, browser.line())
        self.assert_plays(browser)
        self.assert_in_view(browser, PHONE)

    def test_from_the_file_the_lock_holds_and_no_clip_plays(self):
        # (Headless Chromium gives a page from the file a screen lock, as
        # browsers give one to any secure page that is shown.)
        browser = self.browser(size=PHONE, touch=True)
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": self.LOCKS})
        browser.open(self.file_url)
        browser.until("return vornakLocks.length === 1 && !vornakLocks[0].released", what="the screen lock")
        browser.until("return document.getElementById('keypad').getClientRects().length > 0", seconds=10,
                      what="the keypad at the menu")
        tap(browser, keypad_key(browser, "Enter"))
        browser.until("return document.getElementById('line').textContent === ''", seconds=5,
                      what="the line gone once the sound runs")
        time.sleep(1.0)
        clip = self.clip(browser)
        self.assertFalse(clip is not None and clip["playing"], clip)
        self.assertEqual(browser.line(), "")
        # The end lets the screen sleep again.
        tap(browser, keypad_key(browser, "x"))
        tap(browser, keypad_key(browser, "Enter"))
        browser.until("return !document.getElementById('again').hidden", what="the end")
        browser.until("return vornakLocks[0].released", seconds=5, what="the lock let go")
        clip = self.clip(browser)
        self.assertFalse(clip is not None and clip["playing"], clip)


@needs("cdp")
class SaysWhatTheBrowserRefused(PageCase):
    """Where the browser refuses to store, the program's fatal report stays
    and the line under the picture says in plain words what happened."""

    REFUSE = ("Storage.prototype.setItem = function () {"
              " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")

    def check(self, browser):
        screen = browser.js("return vornakTest.text()")
        self.assertIn("Hit any key to return to system", screen)
        browser.play(Steps().keys("Enter").wait(0.5))
        self.assertEqual(browser.js("return vornakTest.status()"), 4)
        told = browser.line()
        self.assertIn("browser's storage", told)
        self.assertIn("the browser refused to store", told)
        self.assertNotIn("ulimit", told)

    def test_a_private_window_that_stores_nothing(self):
        browser = self.browser()
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": self.REFUSE})
        browser.start_test_mode(self.file_url)
        browser.play(Steps().wait(3.5))
        self.check(browser)
        self.assertIsNone(browser.stored())

    def test_storage_that_fills_up(self):
        browser, saved = self.browser_with_profile()
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": self.REFUSE})
        browser.start_test_mode(self.file_url)
        browser.play(Steps().wait(3.5).keys("e", "Enter").wait(0.5).text("Bo").wait(0.5).text("0").wait(0.5)
                     .text("0").wait(0.5).text("0").wait(0.5).text("0").wait(1))
        self.check(browser)
        self.assertEqual(browser.stored(), saved)


@needs("cdp")
class TakesAPasteInBounds(PageCase):
    """Keys that come in one input event beyond the PC's key buffer (15)
    never reach the program: one bell, and the page answers at once."""

    def test_fifty_thousand_pasted_keys(self):
        browser, _ = self.browser_with_profile()
        browser.play(Steps().wait(0.5))
        self.assertIn("SELECTION:?", browser.js("return vornakTest.text()"))
        browser.js("document.getElementById('typing').focus()")
        bells = browser.js("return vornakTest.bells()")
        started = time.monotonic()
        browser.driver.execute_cdp_cmd("Input.insertText", {"text": "q" * 50000})
        self.assertEqual(browser.js("return document.getElementById('typing').value"), "")
        taken_s = time.monotonic() - started
        browser.play(Steps().wait(0.5))
        prompt = [row for row in browser.js("return vornakTest.text()").splitlines() if "SELECTION:?" in row]
        self.assertEqual(len(prompt), 1)
        self.assertEqual(prompt[0].count("q"), 15)
        self.assertEqual(browser.js("return vornakTest.bells()") - bells, 1)
        self.assertLess(taken_s, 3.0, "the page was blocked")
        # The program goes on: the line is erased and the menu asks again.
        browser.play(Steps().keys("Enter").wait(0.5).text("x").wait(1))
        self.assertEqual(browser.js("return vornakTest.status()"), 0)


class RefusesWhatItMust(PageCase):
    @needs("cdp")
    def test_a_storage_failure_shows_the_file_error_and_keeps_what_was_saved(self):
        browser, saved = self.browser_with_profile()
        # From now on the browser refuses every write (a full quota).
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "Storage.prototype.setItem = function () {"
            " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")})
        browser.start_test_mode(self.file_url)
        browser.play(Steps().wait(3.5).keys("c", "Enter").wait(0.5).keys("y", "Enter").wait(0.5).text("Bo").wait(0.5)
                     .text("30").wait(1))
        screen = browser.js("return vornakTest.text()")
        self.assertIn("Disk full", screen)
        self.assertIn("Hit any key to return to system", screen)
        self.assertEqual(browser.stored(), saved)
        browser.play(Steps().keys("Enter").wait(0.5))
        # The fatal end's status, as the native program's.
        self.assertEqual(browser.js("return vornakTest.status()"), 4)
        self.assertIn("browser's storage", browser.line())

    def test_a_second_tab_is_refused(self):
        browser = self.browser()
        browser.open(self.file_url)
        browser.until("return document.getElementById('picture').width > 1")
        browser.new_tab()
        browser.open(self.file_url)
        text = browser.until("return document.getElementById('line').textContent.indexOf('already running') >= 0 && "
                             "document.getElementById('line').textContent")
        self.assertIn("another tab", text)
        self.assertEqual(browser.js("return document.getElementById('picture').width"), 300)


LOG_KEY = "vornak20/vornak20-logbook.csv"


@needs("cdp", "downloads")
class KeepsAWorkoutItCannotLog(PageCase):
    """A storage that takes the profile but not the log (nearly full): the
    workout is told as not logged at once, under the picture, and its line
    is there to download, while the program goes on."""

    # Every write of the log is refused, as a full quota refuses it; the
    # profile's write, a few bytes, still goes in.
    REFUSE_THE_LOG = (
        "var setItem = Storage.prototype.setItem;"
        "Storage.prototype.setItem = function (key, value) {"
        f"  if (key === {LOG_KEY!r})"
        "    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');"
        "  return setItem.call(this, key, value); };")

    def test_the_refused_log_is_told_at_once_and_its_lines_are_offered(self):
        browser, saved = self.browser_with_profile()
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": self.REFUSE_THE_LOG})
        browser.start_test_mode(self.file_url)
        workout = Steps().wait(3.5).keys("s", "Enter").wait(675.2).text("30").wait(2.0)
        browser.play(workout)
        self.assertIsNone(browser.js("return vornakTest.status()"), "the program runs on")
        self.assertIn("SELECTION:?", browser.js("return vornakTest.text()"))
        self.assertIn("could not be logged", browser.line())
        self.assertIsNone(browser.stored(LOG_KEY))
        # The profile saved as the simulator saves it; the download holds the
        # log the simulator wrote: the header and the workout's line.
        folder = os.path.join(self.work, "sim")
        _, record = run_simulator(workout, folder, profile=saved)
        self.assertEqual(browser.stored(), record)
        with open(os.path.join(folder, "vornak20-logbook.csv"), "rb") as log:
            simulator_log = log.read()
        self.assertEqual(self.download(browser), simulator_log)
        # A second workout that cannot be logged joins the first in the
        # download, as the simulator logs the two.
        again = Steps().keys("s", "Enter").wait(675.2).text("30").wait(2.0)
        browser.play(again)
        both_steps = Steps()
        both_steps.steps = workout.steps + again.steps
        both_folder = os.path.join(self.work, "sim-both")
        run_simulator(both_steps, both_folder, profile=saved)
        os.remove(os.path.join(browser.downloads, "vornak20-not-logged.csv"))
        with open(os.path.join(both_folder, "vornak20-logbook.csv"), "rb") as log:
            self.assertEqual(self.download(browser), log.read())
        # The end still tells the log's failure.
        browser.play(Steps().text("x").wait(1.0))
        self.assertEqual(browser.js("return vornakTest.status()"), 0)
        self.assertIn("2 workouts are missing", browser.line())

    def download(self, browser):
        button = browser.driver.find_element(By.ID, "not-logged")
        self.assertTrue(button.is_displayed(), "the download is offered")
        button.click()
        return browser.downloaded("vornak20-not-logged.csv")


@needs("cdp")
class KeepsTheToneToTheScreen(PageCase):
    """The real page (real clock, real sound): a page the browser freezes
    for 3 s in a workout, as a phone's browser freezes a page in the
    background, plays the tones after it where their screen changes are, as
    before the freeze. The test's own script notes, without touching the
    page, where each buffer starts on the audio clock, each frame's instant
    on the page's clock, and the audio's output timestamps that tie the two."""

    WATCH = (
        "window.watched = { starts: [], frames: [], stamps: [], context: null };"
        "(function () {"
        "  var start = AudioBufferSourceNode.prototype.start;"
        "  AudioBufferSourceNode.prototype.start = function (when, offset) {"
        "    var context = this.context;"
        "    watched.context = context;"
        "    if (!this.buffer.watchId) this.buffer.watchId = watched.starts.length + 1;"
        "    var now = context.currentTime;"
        "    this.watchedStart = { id: this.buffer.watchId, handedMs: performance.now(),"
        "      seconds: this.buffer.duration, at: Math.max(when || 0, now), offset: offset || 0, stop: null };"
        "    watched.starts.push(this.watchedStart);"
        "    return start.apply(this, arguments);"
        "  };"
        "  var stop = AudioBufferSourceNode.prototype.stop;"
        "  AudioBufferSourceNode.prototype.stop = function (when) {"
        "    if (this.watchedStart) this.watchedStart.stop = Math.max(when || 0, this.context.currentTime);"
        "    return stop.apply(this, arguments);"
        "  };"
        "  var put = CanvasRenderingContext2D.prototype.putImageData;"
        "  CanvasRenderingContext2D.prototype.putImageData = function () {"
        "    watched.frames.push(performance.now());"
        "    return put.apply(this, arguments);"
        "  };"
        "  setInterval(function () {"
        "    var context = watched.context;"
        "    if (!context || !context.getOutputTimestamp || context.state !== 'running') return;"
        "    var stamp = context.getOutputTimestamp();"
        "    if (stamp.performanceTime > 0 && performance.now() - stamp.performanceTime < 50)"
        "      watched.stamps.push([stamp.contextTime, stamp.performanceTime]);"
        "  }, 10);"
        "})();")

    # The home screen's start bar (pixels 42 to 44 of 640, row 35 of 200)
    # is cyan; the title there is blue.
    HOME_SCREEN = ("var c = document.getElementById('picture'); if (!window.vornakStats || !vornakStats.frames) "
                   "return false; var w = Math.min(c.width, c.height * 4 / 3), h = w * 3 / 4; "
                   "var p = c.getContext('2d').getImageData(Math.floor((c.width - w) / 2 + w * 43.5 / 640), "
                   "Math.floor((c.height - h) / 2 + h * 35 / 200), 1, 1).data; return p[1] > 100 && p[2] > 100;")

    def test_a_freeze_of_3_s_in_a_workout_leaves_the_next_tone_with_its_stroke(self):
        browser, _ = self.browser_with_profile()
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": self.WATCH})
        browser.open(self.file_url)
        browser.until(self.HOME_SCREEN, what="the home screen")
        # A real gesture starts the sound, and the workout.
        ActionChains(browser.driver).send_keys("s").send_keys(Keys.ENTER).perform()
        # The countdown (17 s), then a few strokes on the first match.
        browser.until("return watched.starts.length >= 44", seconds=40, what="the first strokes")
        # The freeze between two half strokes, the last tone heard, the next
        # one's instant inside the freeze.
        time.sleep(0.5)
        handed = browser.js("return watched.starts.length")
        browser.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        time.sleep(3)
        browser.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        browser.until(f"return watched.starts.length >= {handed + 6}", seconds=20, what="the strokes after")
        time.sleep(1)  # the last of them heard
        watched = browser.js("return { starts: watched.starts, frames: watched.frames, stamps: watched.stamps }")
        behind = self.tone_behind_screen(watched)
        before = [ms for id_, ms in behind if id_ <= handed]
        after = [ms for id_, ms in behind if id_ > handed]
        self.assertGreaterEqual(len(before), 6, behind)
        usual = sorted(before)[len(before) // 2]
        # (Steady before it, but for the tone grid's 1.7 ms and the frame's
        # drawing, which a busy machine slows.)
        self.assertLess(max(before) - min(before), 20, f"before the freeze: {before}")
        for ms in after:
            self.assertLess(abs(ms - usual), 5, f"after the freeze the tones are {after} ms behind their "
                            f"screen changes, before it {usual:.1f} ms")
        self.assertGreaterEqual(len(after), 3, behind)

    @staticmethod
    def tone_behind_screen(watched):
        """For each buffer handed over with a screen change (a stroke's or a
        rest's tone, at most 5 ticks, not the countdown's 10-tick beeps, which
        are handed over ahead of their sound), by the first time it was
        handed over and its last placement: how far its start is heard after
        the frame shown with it, in ms. The buffer's start on the audio clock
        is taken to the page's clock by the first output timestamp at or
        after it that the next one agrees with (the first few after the audio
        starts or thaws stray by some ms). A buffer stopped before it began
        is not heard, and left out."""
        placed, handed = {}, {}
        for start in (s for s in watched["starts"] if s["seconds"] < 0.4):
            handed.setdefault(start["id"], start["handedMs"])
            heard = start["stop"] is None or start["stop"] > start["at"]
            placed[start["id"]] = start["at"] - start["offset"] if heard else None
        placed = {id_: origin for id_, origin in placed.items() if origin is not None}
        stamps = watched["stamps"]
        settled = [s for s, after in zip(stamps, stamps[1:])
                   if abs((s[0] - s[1] / 1000) - (after[0] - after[1] / 1000)) < 0.001]
        behind = []
        for id_, origin in sorted(placed.items()):
            stamp = next((s for s in settled if s[0] >= origin), None)
            frame = next((f for f in watched["frames"] if f >= handed[id_]), None)
            if stamp is None or frame is None or frame - handed[id_] > 5:
                continue
            heard_ms = stamp[1] + (origin - stamp[0]) * 1000
            behind.append((id_, heard_ms - frame))
        return behind


def main(usage=__doc__):
    """Runs the cases of the program's main module (this one, or one that
    imports it) from the command line: the three files, --engine, cases."""
    global PAGE, NATIVE_SIM, PICTURES, ENGINE
    arguments = sys.argv[1:]
    engine = os.environ.get("VORNAK_BROWSER") or "chromium"
    if "--engine" in arguments:
        at = arguments.index("--engine")
        engine = arguments[at + 1] if at + 1 < len(arguments) else ""
        del arguments[at:at + 2]
    if len(arguments) < 3 or engine not in engines.ENGINES:
        print(usage[usage.index("usage:"):].strip(), file=sys.stderr)
        return 1
    ENGINE = engines.ENGINES[engine]
    PAGE, NATIVE_SIM, PICTURES = (os.path.abspath(a) for a in arguments[:3])
    program = unittest.main(argv=[sys.argv[0]] + arguments[3:], exit=False, verbosity=2)
    result = program.result
    if result.skipped and not result.testsRun - len(result.skipped):
        return 77
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

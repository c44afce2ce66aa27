"""The web page's figures for bench/web_run (see there)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

TICKS = os.sysconf("SC_CLK_TCK")
ONSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e", "sound_onsets.py")
# The keys of the workout, each followed by 0.6 s, after the title's 3.5 s.
KEYS = ["c\n", "y\n", "Anna Berg\n", "42\n", "s\n"]


def row(figure, value, unit, aim, met):
    print(f"{figure}|{value}|{unit}|{aim}|{met}")


def meets(value, below):
    return "n/a" if value is None else ("yes" if value < below else "NO")


def process_tree(root):
    """ROOT and every process below it."""
    children = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(name))
            except OSError:
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICKS


def share_over(service, seconds):
    """Chromium's processor share, in % of a core, over SECONDS from now."""
    browser = process_tree(service.process.pid)
    started, used = time.monotonic(), cpu_seconds(browser)
    time.sleep(seconds)
    return 100 * (cpu_seconds(browser) - used) / (time.monotonic() - started)


# What Chromium costs without the program: a blank page, and a blank page
# whose only work is a running AudioContext that plays nothing (the page
# keeps one running through a workout, its tones too close to rest between).
FLOOR_PAGES = {
    "blank": "<!doctype html><title>blank</title>",
    "audio": "<!doctype html><title>audio</title><script>"
             "new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' }).resume();</script>",
}


def floor_rows(driver, service, seconds):
    folder = tempfile.mkdtemp(prefix="vornak-bench-floor-")
    try:
        for name, text in FLOOR_PAGES.items():
            with open(os.path.join(folder, name + ".html"), "w") as page:
                page.write(text)
        for name, figure in [("blank", "processor, a blank page, Chromium (all)"),
                             ("audio", "processor, a blank page with a silent AudioContext, Chromium (all)")]:
            driver.get("file://" + os.path.join(folder, name + ".html"))
            time.sleep(3)
            row(figure, f"{share_over(service, seconds):.2f}", "% of a core", "-", "-")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def simulator_tones(work, seconds):
    """The simulator's tone log of the bench's keys, SECONDS after them."""
    folder = os.path.join(work, "sim")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.environ["VORNAK_PICTURES"], os.path.join(folder, "vornak20.pic"))
    script = ["wait 3.5"]
    for keys in KEYS:
        if keys[:-1]:
            script.append("type " + keys[:-1])
        script += ["key Enter", "wait 0.6"]
    script.append(f"wait {seconds}")
    subprocess.run([os.environ["VORNAK_SIM"], "--tones", "tones", "-"], input="\n".join(script) + "\n", text=True,
                   cwd=folder, stdout=subprocess.DEVNULL, check=False, timeout=120)
    return os.path.join(folder, "tones")


def recorded_rows(work, recorder, seconds):
    """The tones' onsets as the sound server played them, against the
    simulator's log."""
    recorder.terminate()
    recorder.wait()
    figures = subprocess.run([sys.executable, ONSETS, "compare", os.path.join(work, "sound.raw"),
                              os.path.join(work, "sound.times"), simulator_tones(work, seconds)],
                             capture_output=True, text=True, check=False)
    values = dict(line.split("=", 1) for line in figures.stdout.splitlines() if "=" in line)
    if "largest_onset_error_ms" not in values:
        print(figures.stdout + figures.stderr, file=sys.stderr)
        row("tone onsets on the recording, largest error", "", "ms", "< 5", "n/a (nothing recorded)")
        return
    largest = float(values["largest_onset_error_ms"])
    row(f"tone onsets on the recording, largest error (of {values['onsets']}, {values['missing']} missing)",
        f"{largest:.2f}", "ms", "< 5", "yes" if largest < 5 and values["missing"] == "0" else "NO")
    row("tone drift on the recording", values["drift_ppm"], "ppm", "< 20", meets(abs(float(values["drift_ppm"])), 20))


def main():
    page = os.path.abspath(sys.argv[1])
    row("size of vornak20.html", f"{os.path.getsize(page) / 1e6:.2f}", "MB", "< 1.5",
        meets(os.path.getsize(page) / 1e6, 1.5))
    folder = tempfile.mkdtemp(prefix="vornak-bench-chromium-")
    options = Options()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={folder}",
                     "--window-size=1280,800"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    try:
        starts = []
        for _ in range(5):
            driver.get("file://" + page)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                first = driver.execute_script("return window.vornakStats && vornakStats.firstFrameMs")
                if first:
                    starts.append(first)
                    break
                time.sleep(0.02)
        title = sorted(starts)[len(starts) // 2] if starts else None
        row("opening to the title's first frame (median of 5)", "" if title is None else f"{title:.0f}", "ms",
            "< 1000", meets(title, 1000))

        # A new profile and a workout through the keyboard, then a minute of
        # it, recorded where there is a sound server.
        sink, work = os.environ.get("VORNAK_PULSE_SINK"), os.environ.get("VORNAK_BENCH_WORK")
        recorder = None
        if sink and work:
            recorder = subprocess.Popen([sys.executable, ONSETS, "record", sink + ".monitor",
                                         os.path.join(work, "sound.raw"), os.path.join(work, "sound.times")])
        driver.get("file://" + page)
        time.sleep(3.5)
        for keys in KEYS:
            ActionChains(driver).send_keys(keys.replace("\n", Keys.ENTER)).perform()
            time.sleep(0.6)
        time.sleep(20)  # the countdowns
        frames = driver.execute_script("return vornakStats.frames")
        started = time.monotonic()
        minute = float(os.environ.get("VORNAK_BENCH_WEB_S", "60"))
        share = share_over(service, minute)
        row("processor, a minute of workout, Chromium (all)", f"{share:.2f}", "% of a core", "< 2", meets(share, 2))
        stats = driver.execute_script("return window.vornakStats")
        row("frames shown, a minute of workout", f"{(stats['frames'] - frames) * 60 / (time.monotonic() - started):.0f}",
            "a minute", "-", "-")
        if stats["buffers"] == 0:
            row("tones scheduled late on the audio clock", "", "of buffers", "0", "n/a (no audio output)")
        else:
            row(f"tones scheduled late on the audio clock (of {stats['buffers']})", str(stats["lateBuffers"]),
                "buffers", "0", "yes" if stats["lateBuffers"] == 0 else "NO")
            if stats.get("firstOnsetMs") is None:
                row("tone onsets by the engine's timestamps", "", "ms", "-", "n/a (no timestamp it keeps honestly)")
            else:
                row("tone onsets by the engine's timestamps, largest stray from the first's",
                    f"{stats['onsetSpreadMs']:.2f}", "ms", "-", "-")
            rematches = stats.get("clockRematches")
            if rematches is not None:
                row("clock matches made again (page and audio parted by > 5 ms)", str(rematches), "times", "0",
                    "yes" if rematches == 0 else "NO")
        if recorder is not None:
            recorded_rows(work, recorder, 20 + minute)
        floor_rows(driver, service, minute / 2)
    finally:
        driver.quit()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""vornak20 --terminal --heart-rate under tmux, with python3-dbusmock's
BlueZ on a D-Bus daemon of the test's own and a strap notifying 120 a
minute: a workout of a profile never set up (no strokes: the countdowns and
the pulse count) shows the rate under the count's statuses, and the beats
prompt offers the strap's 30, which Enter takes. Then, with a BlueZ that
never answers, the title is there at once and the menu takes its keys.

usage: strap_terminal_test.py VORNAK20 PICTURE_FILE
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# Nothing written beside the sources: no bytecode of the imported test.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bluez_strap_test  # noqa: E402  (its mock BlueZ)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 1
    program, pictures = (os.path.abspath(a) for a in sys.argv[1:3])
    if bluez_strap_test.dbus is None or shutil.which("dbus-daemon") is None or shutil.which("tmux") is None:
        print("SKIPPED: no python3-dbusmock, dbus-daemon or tmux")
        return 77
    work = tempfile.mkdtemp(prefix="vornak-strap-")
    shutil.copy(pictures, os.path.join(work, "vornak20.pic"))
    bluez = bluez_strap_test.MockBluez()
    socket = os.path.join(work, "tmux.sock")
    tmux = ["tmux", "-S", socket, "-f", "/dev/null"]
    stop = threading.Event()
    failures = []

    def pane():
        return subprocess.run(tmux + ["capture-pane", "-p", "-t", "strap"], stdout=subprocess.PIPE, text=True,
                              check=False).stdout

    def wait_for(text, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if text in pane():
                return True
            time.sleep(0.2)
        failures.append(f"timed out waiting for {text!r}; the pane:\n{pane()}")
        return False

    def keys(*names):
        subprocess.run(tmux + ["send-keys", "-t", "strap", *names], check=True)

    def strap():
        while not stop.is_set():
            bluez.notify([0x06, 120])
            stop.wait(1)

    try:
        bluez.device()
        notifier = threading.Thread(target=strap, daemon=True)
        notifier.start()
        command = (f"cd {work} && env DBUS_SYSTEM_BUS_ADDRESS={bluez.address} TERM=xterm-256color LANG=C.UTF-8 "
                   f"{program} --terminal --heart-rate 2>{work}/stderr; echo $? >{work}/status")
        subprocess.run(tmux + ["new-session", "-d", "-s", "strap", "-x", "80", "-y", "25", command], check=True)
        if wait_for("SELECTION:?", 30):
            keys("s", "Enter")
        if not failures and wait_for("PULSE", 60) and wait_for("HEART RATE - 120", 10) and wait_for("# BEATS =? 30", 40):
            keys("Enter")
            if wait_for("SELECTION:?", 20):
                keys("x", "Enter")
                deadline = time.monotonic() + 20
                while not os.path.exists(f"{work}/status") and time.monotonic() < deadline:
                    time.sleep(0.1)
                status = open(f"{work}/status").read().strip() if os.path.exists(f"{work}/status") else "none"
                if status != "0":
                    failures.append(f"exit status {status}")
                with open(os.path.join(work, "vornak20-logbook.csv"), encoding="utf-8") as log:
                    last = log.read().splitlines()[-1]
                # 30 beats, 120 a minute, and the strap's own 120 as its
                # average and highest.
                if ",30,120," not in last or not last.endswith(",120,120"):
                    failures.append(f"the log's line: {last}")
    finally:
        stop.set()
        subprocess.run(tmux + ["kill-server"], check=False, stderr=subprocess.DEVNULL)
        bluez.close()
        shutil.rmtree(work, ignore_errors=True)
    if not failures:
        print("ok: the rate under the pulse count, and the strap's 30 at the prompt")
        failures += title_with_a_silent_bluez(program, pictures)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


# The title is on the screen this soon after the start (the program's own
# start and the terminal's), however BlueZ behaves.
TITLE_S = 2


def title_with_a_silent_bluez(program, pictures):
    work = tempfile.mkdtemp(prefix="vornak-strap-")
    shutil.copy(pictures, os.path.join(work, "vornak20.pic"))
    bluez = bluez_strap_test.MockBluez(bluez_strap_test.SLOW_BLUEZ, {"silent": True})
    socket = os.path.join(work, "tmux.sock")
    tmux = ["tmux", "-S", socket, "-f", "/dev/null"]
    failures = []

    def pane():
        return subprocess.run(tmux + ["capture-pane", "-p", "-t", "silent"], stdout=subprocess.PIPE, text=True,
                              check=False).stdout

    def seen_within(text, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if text in pane():
                return True
            time.sleep(0.05)
        return False

    try:
        command = (f"cd {work} && env DBUS_SYSTEM_BUS_ADDRESS={bluez.address} TERM=xterm-256color LANG=C.UTF-8 "
                   f"{program} --terminal --heart-rate 2>{work}/stderr; echo $? >{work}/status")
        started = time.monotonic()
        subprocess.run(tmux + ["new-session", "-d", "-s", "silent", "-x", "80", "-y", "25", command], check=True)
        if not seen_within("QUIRDEL", TITLE_S):
            failures.append(f"no title {TITLE_S} s after the start, with a BlueZ that never answers; the pane:\n"
                            f"{pane()}")
        else:
            print(f"ok: the title {time.monotonic() - started:.2f} s after the start, with a BlueZ that never "
                  "answers")
        if not failures and seen_within("SELECTION:?", 30):
            subprocess.run(tmux + ["send-keys", "-t", "silent", "x", "Enter"], check=True)
            deadline = time.monotonic() + 20
            while not os.path.exists(f"{work}/status") and time.monotonic() < deadline:
                time.sleep(0.1)
            if not os.path.exists(f"{work}/status") or open(f"{work}/status").read().strip() != "0":
                failures.append("the program did not end at X with a BlueZ that never answers")
        elif not failures:
            failures.append(f"no menu with a BlueZ that never answers; the pane:\n{pane()}")
    finally:
        subprocess.run(tmux + ["kill-server"], check=False, stderr=subprocess.DEVNULL)
        bluez.close()
        shutil.rmtree(work, ignore_errors=True)
    return failures


if __name__ == "__main__":
    sys.exit(main())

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


class StrapRun:
    """vornak20 --terminal --heart-rate in a tmux session of its own, in a
    folder of its own with the pictures, on the system bus of `bluez`."""

    def __init__(self, program, pictures, bluez, session):
        self.work = tempfile.mkdtemp(prefix="vornak-strap-")
        shutil.copy(pictures, os.path.join(self.work, "vornak20.pic"))
        self.bluez = bluez
        self.session = session
        self.tmux = ["tmux", "-S", os.path.join(self.work, "tmux.sock"), "-f", "/dev/null"]
        self.status_file = os.path.join(self.work, "status")
        self.command = (f"cd {self.work} && env DBUS_SYSTEM_BUS_ADDRESS={bluez.address} TERM=xterm-256color "
                        f"LANG=C.UTF-8 {program} --terminal --heart-rate 2>{self.work}/stderr; "
                        f"echo $? >{self.status_file}")

    def start(self):
        subprocess.run(self.tmux + ["new-session", "-d", "-s", self.session, "-x", "80", "-y", "25", self.command],
                       check=True)

    def pane(self):
        return subprocess.run(self.tmux + ["capture-pane", "-p", "-t", self.session], stdout=subprocess.PIPE,
                              text=True, check=False).stdout

    def seen_within(self, text, seconds, every_s=0.05):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if text in self.pane():
                return True
            time.sleep(every_s)
        return False

    def keys(self, *names):
        subprocess.run(self.tmux + ["send-keys", "-t", self.session, *names], check=True)

    def status(self, seconds=20):
        """The program's exit status once it has ended; "none" if it has not."""
        deadline = time.monotonic() + seconds
        while not os.path.exists(self.status_file) and time.monotonic() < deadline:
            time.sleep(0.1)
        if not os.path.exists(self.status_file):
            return "none"
        with open(self.status_file, encoding="ascii") as status:
            return status.read().strip()

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], check=False, stderr=subprocess.DEVNULL)
        self.bluez.close()
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 1
    program, pictures = (os.path.abspath(a) for a in sys.argv[1:3])
    if bluez_strap_test.dbus is None or shutil.which("dbus-daemon") is None or shutil.which("tmux") is None:
        print("SKIPPED: no python3-dbusmock, dbus-daemon or tmux")
        return 77
    failures = rate_under_the_pulse_count(program, pictures)
    if not failures:
        print("ok: the rate under the pulse count, and the strap's 30 at the prompt")
        failures += title_with_a_silent_bluez(program, pictures)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def rate_under_the_pulse_count(program, pictures):
    run = StrapRun(program, pictures, bluez_strap_test.MockBluez(), "strap")
    stop = threading.Event()
    failures = []

    def wait_for(text, seconds):
        if run.seen_within(text, seconds, every_s=0.2):
            return True
        failures.append(f"timed out waiting for {text!r}; the pane:\n{run.pane()}")
        return False

    def strap():
        while not stop.is_set():
            run.bluez.notify([0x06, 120])
            stop.wait(1)

    try:
        run.bluez.device()
        notifier = threading.Thread(target=strap, daemon=True)
        notifier.start()
        run.start()
        if wait_for("SELECTION:?", 30):
            run.keys("s", "Enter")
        if not failures and wait_for("PULSE", 60) and wait_for("HEART RATE - 120", 10) and wait_for("# BEATS =? 30", 40):
            run.keys("Enter")
            if wait_for("SELECTION:?", 20):
                run.keys("x", "Enter")
                status = run.status()
                if status != "0":
                    failures.append(f"exit status {status}")
                with open(os.path.join(run.work, "vornak20-logbook.csv"), encoding="utf-8") as log:
                    last = log.read().splitlines()[-1]
                # 30 beats, 120 a minute, and the strap's own 120 as its
                # average and highest.
                if ",30,120," not in last or not last.endswith(",120,120"):
                    failures.append(f"the log's line: {last}")
    finally:
        stop.set()
        run.close()
    return failures


# The title is on the screen this soon after the start (the program's own
# start and the terminal's), however BlueZ behaves.
TITLE_S = 2


def title_with_a_silent_bluez(program, pictures):
    run = StrapRun(program, pictures, bluez_strap_test.MockBluez(bluez_strap_test.SLOW_BLUEZ, {"silent": True}),
                   "silent")
    failures = []
    try:
        started = time.monotonic()
        run.start()
        if not run.seen_within("QUIRDEL", TITLE_S):
            failures.append(f"no title {TITLE_S} s after the start, with a BlueZ that never answers; the pane:\n"
                            f"{run.pane()}")
        else:
            print(f"ok: the title {time.monotonic() - started:.2f} s after the start, with a BlueZ that never "
                  "answers")
        if not failures and run.seen_within("SELECTION:?", 30):
            run.keys("x", "Enter")
            if run.status() != "0":
                failures.append("the program did not end at X with a BlueZ that never answers")
        elif not failures:
            failures.append(f"no menu with a BlueZ that never answers; the pane:\n{run.pane()}")
    finally:
        run.close()
    return failures


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The real page's countdown as a sound server plays it: the browser
engine (Chromium unless told another, as page_test.py is) plays into a
PulseAudio null sink of the test's own (page_sound.sh starts it and points
this process at it), whose monitor is recorded. After a click has
started the sound and the audio has rested at the menu, S and Enter start a
workout: every one of the countdown's 15 pairs of beeps sounds whole, each
beep its full length, joined to the next as the simulator's tone log has
them.

usage: page_sound_test.py PAGE NATIVE_SIM PICTURE_FILE [--engine chromium|firefox|webkit]
"""

import os
import subprocess
import sys
import time

import page_test
from page_test import PageCase, new_profile_steps, run_simulator

HERE = os.path.dirname(os.path.abspath(__file__))
ONSETS = os.path.join(HERE, "..", "e2e", "sound_onsets.py")
# Each beep's length on the recording against the log's, and where it
# starts against where the one before it ends (ms).
LENGTH_MS = 3.0
JOIN_MS = 2.0


class CountdownHeardWhole(PageCase):
    def test_fifteen_pairs_each_its_full_length(self):
        steps = new_profile_steps().keys("s", "Enter").wait(20)
        log, _ = run_simulator(steps, os.path.join(self.work, "sim"))
        tones = [tuple(float(f) for f in line.split()) for line in log.splitlines()]
        beeps = [t for t in tones if round(t[2]) in (1000, 500)][:30]
        self.assertEqual(len(beeps), 30, log)

        browser = self.browser()
        browser.start_test_mode(self.file_url)
        browser.play(new_profile_steps())
        browser.open(self.file_url)
        browser.until(page_test.KeepsTheToneToTheScreen.HOME_SCREEN, what="the home screen")
        raw, times = os.path.join(self.work, "sound.raw"), os.path.join(self.work, "sound.times")
        recorder = subprocess.Popen([sys.executable, ONSETS, "record", os.environ["VORNAK_PULSE_SINK"] + ".monitor",
                                     raw, times, "--seconds", "60"])
        self.addCleanup(recorder.wait)
        self.addCleanup(recorder.terminate)
        # A click starts the sound; at the menu it rests after 2.5 s; the
        # key S wakes it, Enter starts the countdown.
        browser.click("#picture")
        browser.until("return vornakStats.rests > 0", seconds=10, what="the audio resting at the menu")
        browser.keys(["s"])
        time.sleep(0.3)
        browser.keys(["Enter"])
        time.sleep(19.5)
        stats = browser.js("return vornakStats")
        recorder.terminate()
        recorder.wait()
        runs = subprocess.run([sys.executable, ONSETS, "pitches", raw, times], capture_output=True, text=True,
                              check=True).stdout.split("\n")
        runs = [tuple(float(f) for f in line.split()) for line in runs if line]
        heard = [r for r in runs if round(r[2]) in (1000, 500)]
        first = next((i for i, r in enumerate(heard) if round(r[2]) == 1000), None)
        self.assertIsNotNone(first, f"no beep heard: {runs}")
        heard = heard[first:first + 30]
        told = f"heard {[(round(r[1] * 1000, 1), round(r[2])) for r in heard]}, page {stats}"
        self.assertEqual([round(r[2]) for r in heard], [round(b[2]) for b in beeps], told)
        for (start, length, _), (log_start, log_end, _) in zip(heard, beeps):
            self.assertLess(abs(length - (log_end - log_start)) * 1000, LENGTH_MS, told)
        for (start, length, _), (next_start, _, _) in zip(heard, heard[1:]):
            self.assertLess(abs(next_start - (start + length)) * 1000, JOIN_MS, told)
        print(f"countdown: {len(heard)} beeps, lengths {min(r[1] for r in heard) * 1000:.2f} to "
              f"{max(r[1] for r in heard) * 1000:.2f} ms; page {stats}")


if __name__ == "__main__":
    sys.exit(page_test.main(__doc__))

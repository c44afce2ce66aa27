#!/usr/bin/python3
"""The BlueZ strap client against BlueZ peers that are slow, silent or
busy (python3-dbusmock with slow_bluez.py, on a D-Bus daemon of the test's
own): the probe waits as a host does, in waits with deadlines, and every
wait must end on time however the peer behaves; the client must be built
at once, even when BlueZ never answers.

usage: bluez_slow_peers_test.py PROBE
"""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

# Nothing written beside the sources: no bytecode of the imported test.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bluez_strap_test  # noqa: E402  (its mock BlueZ and the probe's path)
from bluez_strap_test import SLOW_BLUEZ, MockBluez  # noqa: E402

# The aim is a wait within 5 ms of its deadline (on a quiet machine the
# latest is 1 to 4 ms, most of it the kernel's wake-up); the bound leaves
# room for a machine busy with other tests, and is still far below what one
# blocking call cost (a second for the burst of devices, 6 to 25 s for the
# slow and silent calls).
LATEST_WAIT_MS = 50
# The client is built before the title shows: it must not wait on BlueZ.
STARTED_MS = 100


class SlowPeers(unittest.TestCase):
    def setUp(self):
        if bluez_strap_test.dbus is None or shutil.which("dbus-daemon") is None:
            self.skipTest("no python3-dbusmock or no dbus-daemon")

    def bluez(self, **parameters):
        bluez = MockBluez(SLOW_BLUEZ, parameters)
        self.addCleanup(bluez.close)
        return bluez

    def probe(self, bluez, seconds):
        return subprocess.Popen([bluez_strap_test.PROBE, str(seconds)], env=bluez.environment,
                                stdout=subprocess.PIPE, text=True)

    def assertOnTime(self, out):
        started = re.search(r"^started in ([0-9.]+) ms$", out, re.MULTILINE)
        latest = re.search(r"^latest wait ([0-9.]+) ms$", out, re.MULTILINE)
        self.assertTrue(started and latest, out)
        print(f"{self.id().rsplit('.', 1)[-1]}: started in {started[1]} ms, latest wait {latest[1]} ms",
              file=sys.stderr)
        self.assertLess(float(started[1]), STARTED_MS, out)
        self.assertLess(float(latest[1]), LATEST_WAIT_MS, out)

    def test_a_strap_that_reconnects_while_start_notify_takes_6_s(self):
        bluez = self.bluez()
        bluez.device(start_notify_s=6)
        probe = self.probe(bluez, 16)
        time.sleep(1)
        # Both wait behind the first StartNotify; the second is as slow.
        bluez.connected(False)
        bluez.connected(True)
        for _ in range(3):
            bluez.notify([0x00, 88])
            time.sleep(1)
        out, _ = probe.communicate(timeout=60)
        self.assertOnTime(out)
        self.assertIn("rate 88", out.splitlines())
        self.assertIn("notifying 1", out.splitlines())

    def test_get_managed_objects_that_never_answers_while_the_strap_is_read(self):
        bluez = self.bluez()
        bluez.device()
        probe = self.probe(bluez, 14)
        time.sleep(0.5)
        for _ in range(2):
            bluez.notify([0x00, 90])
            time.sleep(1)
        bluez.silence()
        # The strap drops and comes back: the client asks BlueZ again.
        bluez.connected(False)
        bluez.connected(True)
        out, _ = probe.communicate(timeout=60)
        self.assertOnTime(out)
        self.assertIn("rate 90", out.splitlines())
        self.assertIn("notifying 0", out.splitlines())
        self.assertIn("trouble: the heart-rate strap was lost at 0:02", out)

    def test_a_bluez_that_never_answers(self):
        bluez = self.bluez(silent=True)
        # Past the client's own timeout of the call, and its retry.
        out, _ = self.probe(bluez, 12).communicate(timeout=60)
        self.assertOnTime(out)
        self.assertIn("notifying 0", out.splitlines())
        self.assertIn("trouble: no heart rate: BlueZ does not answer", out)

    def test_300_devices_appearing_at_once_and_then_the_strap(self):
        bluez = self.bluez()
        probe = self.probe(bluez, 10)
        time.sleep(0.5)
        bluez.add_devices(300)
        time.sleep(1)
        bluez.device()
        time.sleep(1)
        for _ in range(3):
            bluez.notify([0x00, 77])
            time.sleep(1)
        out, _ = probe.communicate(timeout=60)
        self.assertOnTime(out)
        self.assertIn("rate 77", out.splitlines())
        self.assertNotIn("trouble:", out)


if __name__ == "__main__":
    sys.exit(bluez_strap_test.main(__doc__))

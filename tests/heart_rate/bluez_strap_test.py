#!/usr/bin/python3
"""The BlueZ strap client against python3-dbusmock's bluez5 template, on a
D-Bus daemon of the test's own named by DBUS_SYSTEM_BUS_ADDRESS. The
template has adapters and devices but no GATT objects: the test adds the
Heart Rate service and its measurement characteristic itself, and sends the
notifications as PropertiesChanged of the characteristic's Value.

usage: bluez_strap_test.py PROBE
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROBE = ""
HEART_RATE = "0000180d-0000-1000-8000-00805f9b34fb"
MEASUREMENT = "00002a37-0000-1000-8000-00805f9b34fb"
ADDRESS = "11:22:33:44:55:66"

try:
    import dbus
    import dbusmock  # noqa: F401  (the template is started as a module)
except ImportError:
    dbus = None


SLOW_BLUEZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "slow_bluez.py")


class MockBluez:
    """A private bus with the bluez5 template on it, as the system bus, or
    with `template` (slow_bluez.py: GetManagedObjects that never answers
    when `parameters` say "silent", a burst of devices)."""

    def __init__(self, template="bluez5", parameters=None):
        self.folder = tempfile.mkdtemp(prefix="vornak-bus-")
        self.address = f"unix:path={self.folder}/system_bus"
        # The daemon prints its address once it takes connections: the socket
        # file is there a moment earlier, when a connection is still refused.
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address",
                                        f"--address={self.address}"], stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, text=True)
        if not self.daemon.stdout.readline().strip():
            raise AssertionError("the test's D-Bus daemon did not start")
        self.daemon.stdout.close()
        self.environment = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        self.mock = subprocess.Popen([sys.executable, "-m", "dbusmock", "--system", "--template", template,
                                      "--parameters", json.dumps(parameters or {})],
                                     env=self.environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.bus = dbus.bus.BusConnection(self.address)
        deadline = time.monotonic() + 10
        while True:
            try:
                self.bus.get_object("org.bluez", "/").Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
                break
            except dbus.exceptions.DBusException:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.root = dbus.Interface(self.bus.get_object("org.bluez", "/"), "org.bluez.Mock")
        self.root.AddAdapter("hci0", "vornak-test")

    def close(self):
        for process in (self.mock, self.daemon):
            process.terminate()
            process.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def device(self, connected=True, with_service=True, start_notify_s=0):
        """The strap: a device with the Heart Rate service and its
        measurement characteristic, each told with InterfacesAdded as BlueZ
        does once it has resolved them; its StartNotify takes
        `start_notify_s` (the mock does nothing else meanwhile)."""
        path = self.root.AddDevice("hci0", ADDRESS, "Strap")
        device = self.bus.get_object("org.bluez", path)
        mock = dbus.Interface(device, "org.freedesktop.DBus.Mock")
        uuids = dbus.Array([HEART_RATE] if with_service else [], signature="s")
        mock.UpdateProperties("org.bluez.Device1", {"UUIDs": uuids, "Connected": dbus.Boolean(connected)})
        if with_service:
            root = dbus.Interface(self.bus.get_object("org.bluez", "/"), "org.freedesktop.DBus.Mock")
            service = path + "/service000c"
            service_properties = {
                "UUID": HEART_RATE, "Device": dbus.ObjectPath(path), "Primary": dbus.Boolean(True)}
            root.AddObject(service, "org.bluez.GattService1", service_properties, [])
            characteristic = service + "/char000d"
            characteristic_properties = {
                "UUID": MEASUREMENT, "Service": dbus.ObjectPath(service),
                "Value": dbus.Array([], signature="y"), "Notifying": dbus.Boolean(False),
                "Flags": dbus.Array(["notify"], signature="s")}
            start = "self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(True)})"
            if start_notify_s:
                start = f"time.sleep({start_notify_s}); {start}"
            root.AddObject(characteristic, "org.bluez.GattCharacteristic1", characteristic_properties,
                           [("StartNotify", "", "", start), ("StopNotify", "", "", "")])
            for added, interface, properties in ((service, "org.bluez.GattService1", service_properties),
                                                 (characteristic, "org.bluez.GattCharacteristic1",
                                                  characteristic_properties)):
                root.EmitSignal("org.freedesktop.DBus.ObjectManager", "InterfacesAdded", "oa{sa{sv}}",
                                [dbus.ObjectPath(added), dbus.Dictionary(
                                    {interface: dbus.Dictionary(properties, signature="sv")}, signature="sa{sv}")])
            self.characteristic = dbus.Interface(self.bus.get_object("org.bluez", characteristic),
                                                 "org.freedesktop.DBus.Mock")
        self.device_mock = mock
        return path

    def notify(self, packet):
        self.characteristic.UpdateProperties("org.bluez.GattCharacteristic1",
                                             {"Value": dbus.Array(packet, signature="y")})

    def connected(self, connected):
        self.device_mock.UpdateProperties("org.bluez.Device1", {"Connected": dbus.Boolean(connected)})

    def silence(self):
        """From now on GetManagedObjects never answers (slow_bluez.py)."""
        self.root.Silence()

    def add_devices(self, count):
        """`count` devices appear at once (slow_bluez.py)."""
        self.root.AddDevices("hci0", count)


class BluezStrap(unittest.TestCase):
    def setUp(self):
        if dbus is None or shutil.which("dbus-daemon") is None:
            self.skipTest("no python3-dbusmock or no dbus-daemon")
        self.bluez = MockBluez()
        self.addCleanup(self.bluez.close)

    def probe(self, seconds, *arguments):
        return subprocess.Popen([PROBE, *arguments, str(seconds)], env=self.bluez.environment,
                                stdout=subprocess.PIPE, text=True)

    def test_notifications_give_the_rate_and_the_beats(self):
        self.bluez.device()
        probe = self.probe(6)
        time.sleep(0.5)
        for _ in range(5):
            self.bluez.notify([0x06, 132])  # contact, 132 a minute
            time.sleep(1)
        out, _ = probe.communicate(timeout=20)
        lines = out.splitlines()
        self.assertIn("rate 132", lines)
        self.assertIn("notifying 1", lines)
        beats = [float(line.split()[1]) for line in lines if line.startswith("beats")]
        self.assertEqual(len(beats), 1, out)
        self.assertAlmostEqual(beats[0], 11, delta=1.5)  # 132 a minute over 5 s

    def test_a_lost_strap_shows_none_and_one_that_comes_back_notifies_again(self):
        self.bluez.device()
        probe = self.probe(9)
        time.sleep(0.5)
        for _ in range(2):
            self.bluez.notify([0x00, 90])
            time.sleep(1)
        self.bluez.connected(False)
        time.sleep(4)  # longer than a reading lives
        self.bluez.connected(True)
        time.sleep(0.5)
        for _ in range(2):
            self.bluez.notify([0x00, 101])
            time.sleep(1)
        out, _ = probe.communicate(timeout=20)
        lines = out.splitlines()
        self.assertEqual([line for line in lines if line.startswith("rate")], ["rate --", "rate 90", "rate --",
                                                                             "rate 101"], out)
        self.assertIn("notifying 1", lines)
        self.assertIn("trouble: the heart-rate strap was lost", out)

    def test_a_strap_that_comes_late_is_read_and_its_absence_before_is_not_told(self):
        probe = self.probe(5)
        time.sleep(1.5)
        self.bluez.device()
        time.sleep(0.5)
        for _ in range(2):
            self.bluez.notify([0x00, 95])
            time.sleep(1)
        out, _ = probe.communicate(timeout=20)
        lines = out.splitlines()
        self.assertIn("rate 95", lines)
        self.assertIn("notifying 1", lines)
        self.assertNotIn("trouble:", out)

    def test_a_drop_is_told_with_its_times(self):
        # Lost at about 2.5 s; back at about 6.5 s, or never.
        for comes_back, told in ((True, "the heart-rate strap was lost from 0:02 to 0:06"),
                                 (False, "the heart-rate strap was lost at 0:02; the pulse was counted by hand "
                                         "from then on")):
            with self.subTest(comes_back=comes_back):
                bluez = MockBluez()
                self.addCleanup(bluez.close)
                bluez.device()
                probe = subprocess.Popen([PROBE, "8"], env=bluez.environment, stdout=subprocess.PIPE, text=True)
                time.sleep(0.5)
                for _ in range(2):
                    bluez.notify([0x00, 90])
                    time.sleep(1)
                bluez.connected(False)
                time.sleep(4)
                if comes_back:
                    bluez.connected(True)
                out, _ = probe.communicate(timeout=20)
                self.assertIn(f"trouble: {told}\n", out)

    def test_a_malformed_packet_is_dropped(self):
        self.bluez.device()
        probe = self.probe(3)
        time.sleep(0.5)
        self.bluez.notify([0x01, 0x50])  # a 16-bit rate cut short
        time.sleep(0.5)
        self.bluez.notify([0x00, 77])
        out, _ = probe.communicate(timeout=20)
        self.assertEqual([line for line in out.splitlines() if line.startswith("rate")], ["rate --", "rate 77"], out)

    def test_no_device(self):
        out, _ = self.probe(0.5).communicate(timeout=20)
        self.assertIn("notifying 0", out)
        self.assertIn("trouble: no heart rate: no Bluetooth heart-rate strap is connected", out)

    def test_a_device_without_the_service(self):
        self.bluez.device(with_service=False)
        out, _ = self.probe(0.5, "--address", ADDRESS).communicate(timeout=20)
        self.assertIn("notifying 0", out)
        self.assertIn("offers no heart-rate measurement", out)

    def test_no_bus(self):
        environment = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={self.bluez.folder}/none")
        out = subprocess.run([PROBE, "0.3"], env=environment, stdout=subprocess.PIPE, text=True, timeout=20).stdout
        self.assertIn("trouble: no heart rate: the system bus cannot be reached", out)


def main(usage=__doc__):
    """Runs the test cases of the script that was started (this one, or one
    that imports it), the probe's path its first argument; `usage` is that
    script's docstring, whose last line it prints without one."""
    global PROBE
    if len(sys.argv) < 2:
        print(usage.strip().splitlines()[-1], file=sys.stderr)
        return 1
    PROBE = os.path.abspath(sys.argv[1])
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=2).result
    if result.skipped and len(result.skipped) == result.testsRun:
        return 77
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

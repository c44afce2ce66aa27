"""A python3-dbusmock template: the bluez5 template, and two things more
for the strap's tests of slow and busy peers.

- GetManagedObjects that never answers: from the start with the parameter
  {"silent": true}, or from a call of org.bluez.Mock.Silence() on. The
  call is taken and left without a reply (nor an error), so that the caller
  waits for its own timeout, while the mock goes on answering everything
  else and sending its signals.
- org.bluez.Mock.AddDevices(adapter, count): that many devices appear at
  once, each with its InterfacesAdded, as in a crowded room.

Started as `python3 -m dbusmock --system --template PATH/slow_bluez.py`.
"""

import dbus

from dbusmock import OBJECT_MANAGER_IFACE
from dbusmock.templates import bluez5
# The bluez5 template's constants and methods, for dbusmock to find here.
from dbusmock.templates.bluez5 import *  # noqa: F401,F403


def load(mock, parameters):
    bluez5.load(mock, parameters)
    if parameters.get("silent"):
        _silence(mock)


def _silence(manager):
    @dbus.service.method(OBJECT_MANAGER_IFACE, in_signature="", out_signature="a{oa{sa{sv}}}",
                         async_callbacks=("reply", "error"))
    def unanswered(self, reply, error):  # pylint: disable=unused-argument
        """Neither callback is ever called: no reply ever goes out."""

    manager.methods[OBJECT_MANAGER_IFACE]["GetManagedObjects"] = ("", "a{oa{sa{sv}}}", "", unanswered)


@dbus.service.method(bluez5.BLUEZ_MOCK_IFACE, in_signature="", out_signature="")
def Silence(self):
    _silence(self)


@dbus.service.method(bluez5.BLUEZ_MOCK_IFACE, in_signature="si", out_signature="")
def AddDevices(self, adapter, count):
    for n in range(count):
        high, low = divmod(n, 256)
        bluez5.AddDevice(self, adapter, f"00:00:00:00:{high:02X}:{low:02X}", f"Device {n}")

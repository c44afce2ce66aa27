// The session bus a process of ours may reach. The sound and the window go
// through SDL, which reaches libdbus for the screen saver and the audio
// thread's priority. Where no session bus is named, libdbus looks for the
// user's bus in XDG_RUNTIME_DIR and else autolaunches one (dbus-launch
// --autolaunch) on the display, and waits on it: on a display that never
// answers (an ssh session with a dead forwarded display) the start hung for
// good, even in the terminal. The program needs no session bus to start (the
// strap is on the system bus), so it never lets one be autolaunched.
#pragma once

#include <optional>
#include <string>

namespace vornak {

// The address to name for the session bus, given what the environment
// names (none: DBUS_SESSION_BUS_ADDRESS unset) and the user's bus socket,
// if there is one ($XDG_RUNTIME_DIR/bus, where a systemd session keeps
// it): what is named stays; else the user's bus; else "disabled:", which
// libdbus refuses at once instead of autolaunching. None: nothing to set.
std::optional<std::string> SessionBusToName(const std::optional<std::string>& named,
                                            const std::optional<std::string>& userBusSocket);

// Sets DBUS_SESSION_BUS_ADDRESS for this process and its children as above;
// called by main before anything that may reach a bus.
void NameSessionBus();

}  // namespace vornak

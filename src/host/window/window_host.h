// The host that shows the PC in a window through SDL2: the screen scaled
// sharply at the PC monitor's 4:3 shape, full screen to begin with (Alt+Enter
// switches), the keyboard through SDL's key and text events, the speaker
// through the shared sound output.
#pragma once

#include <memory>
#include <string>

#include "host/real_host.h"

namespace vornak {

// How the window first shows: full screen on the desktop, as the program
// always did, or as a window (--windowed). Alt+Enter switches either way.
enum class WindowStart : unsigned char { kFullScreen, kWindowed };

// Opens the window as `shape` says. Returns nullptr, with a one-line reason in `why` and SDL
// shut down again, when there is no display (neither DISPLAY nor
// WAYLAND_DISPLAY is set to something, or the display they name is not there,
// so that SDL would fall back to a driver that shows no window: see
// window_driver.h), when the display does not answer within its time limit
// (internal/display_probe.h: a display that never answers cannot hold the
// program; `silentDisplay` is set then, so that a caller who goes on without
// the window can say why the start waited), or the window cannot be opened.
// Call it while the process has one thread: it asks the display from a
// child process first.
// Without a sound device the window opens all the same, silent.
// The display is given back (full screen left, window closed, SDL shut down)
// by Shutdown, or by the destructor if Shutdown never ran. Closing the window
// ends the wait with kQuit and exit status 0; SIGTERM, SIGINT and SIGHUP end
// it with kQuit and exit status 128 + the signal's number, and end the
// program by their default action while the display is asked.
std::unique_ptr<RealHost> OpenWindowHost(WindowStart shape, std::string& why, bool& silentDisplay);

}  // namespace vornak

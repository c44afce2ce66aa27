// Which of SDL's video drivers count as a display. When the display that
// DISPLAY or WAYLAND_DISPLAY names is not there (a stale DISPLAY over SSH),
// SDL goes on to drivers that show nothing on a desktop ("offscreen",
// "dummy", "evdev"): the program would run in a window nobody sees, its keys
// never coming.
#pragma once

#include <string_view>

namespace vornak {

// Whether the window may open on `driver` (SDL's name of the video driver it
// chose). By default only the desktops' own, "x11" and "wayland"; any driver
// when the user named one in SDL_VIDEODRIVER (`chosenByUser`), who then knows
// what it shows.
bool AcceptsVideoDriver(std::string_view driver, bool chosenByUser);

}  // namespace vornak

// The keyboard's state at a key press as the X server gave it: every X key
// event carries the modifiers held at that moment. SDL passes the X events
// on as SDL_SYSWMEVENT (when they are enabled), each right before the SDL
// events it makes of it.
#pragma once

#include <SDL.h>

#include <optional>

struct SDL_SysWMmsg;

namespace vornak {

// Whether an Alt key (the X modifier Mod1) was held at the key press that
// `message` carries; none when it carries another event, or comes from
// another window system (Wayland's compositor sends the modifiers in order
// with the keys, and SDL's flags follow them).
std::optional<bool> AltHeldAtKeyPress(const SDL_SysWMmsg& message);

}  // namespace vornak

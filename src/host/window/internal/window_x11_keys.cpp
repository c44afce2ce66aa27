/*
 * Reads Alt's state from the raw X event that an SDL system message wraps.
 */
#include "host/window/internal/window_x11_keys.h"

#include <SDL_syswm.h>

namespace vornak {

std::optional<bool> AltHeldAtKeyPress(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // msg is a union, so its x11 member holds only under this subsystem.
  if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& event = message.msg.x11.event;
  if (event.type != KeyPress) return std::nullopt;
  return (event.xkey.state & Mod1Mask) != 0;
#else
  static_cast<void>(message);
  return std::nullopt;
#endif
}

}  // namespace vornak

#include "host/window/message_window.h"

#include <SDL.h>

#include "host/window/internal/display_probe.h"

namespace vornak {

bool ShowMessageWindow(const std::string& title, const std::string& text) {
  if (ProbeDisplay().state != DisplayState::kUsable) return false;
  // SDL shows a simple message box without being initialised.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace vornak

/*
 * Decides whether the named display can be used by running the SDL start-up in a child process and
 * translating the child's answer. ProbeDisplay hands AskDisplay to AskChild; AskDisplay calls
 * InitDisplayVideo, whose reason text travels back as the answer's text. The calling process does
 * not initialise SDL during the probe.
 */
#include "host/window/internal/display_probe.h"

#include <SDL.h>

#include <cstdlib>

#include "host/window/internal/child_answer.h"
#include "host/window/internal/window_driver.h"

namespace vornak {
namespace {

// The child's answer codes.
constexpr std::uint8_t kAnswerUsable = 0;
constexpr std::uint8_t kAnswerNotThere = 1;

// A variable set to an empty string counts as unset.
const char* SetValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// The display SDL asks first: X11's, when DISPLAY names one.
std::string NamedDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = SetValue(name)) return std::string(name) + "=" + value;
  }
  return {};
}

std::uint8_t AskDisplay(std::string& why) {
  // In the child the quit signals keep their default action: SDL's handlers
  // would only turn them into an event nobody reads.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  return InitDisplayVideo(why) ? kAnswerUsable : kAnswerNotThere;
}

}  // namespace

bool InitDisplayVideo(std::string& why) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = std::string("cannot use the display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL_Init can succeed on a driver that shows no window, so success alone is not enough. The
  // user's choice counts only when SDL_VIDEODRIVER is not empty.
  if (driver == nullptr || !AcceptsVideoDriver(driver, SetValue("SDL_VIDEODRIVER") != nullptr)) {
    why = std::string("no display is there (SDL's video driver '") + (driver != nullptr ? driver : "") +
          "' shows no window)";
    return false;
  }
  return true;
}

DisplayProbe ProbeDisplay() {
  const std::string display = NamedDisplay();
  // With neither variable set, the answer is given without starting a child.
  if (display.empty()) return {DisplayState::kNotThere, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
  const ChildAnswer answer = AskChild(AskDisplay, kDisplayAnswerLimit);
  switch (answer.outcome) {
    case ChildAnswer::Outcome::kAnswered:
      if (answer.code == kAnswerUsable) return {DisplayState::kUsable, {}};
      return {DisplayState::kNotThere, answer.text};
    case ChildAnswer::Outcome::kSilent:
      return {DisplayState::kSilent, "cannot use the display: " + display + " did not answer within " +
                                         std::to_string(kDisplayAnswerLimit.count()) + " seconds"};
    // Leaves the switch for the return below, where the text says why the child gave no answer.
    case ChildAnswer::Outcome::kFailed:
      break;
  }
  return {DisplayState::kNotThere, "cannot use the display: the look at " + display + " failed: " + answer.text};
}

}  // namespace vornak

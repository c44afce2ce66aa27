// Whether the display that DISPLAY or WAYLAND_DISPLAY names can hold the
// window, asked before SDL opens the display in the program's own process.
// A display that takes the connection and never answers (a stopped X
// server, a stuck forwarded display) would hold SDL_Init, and the program
// with it, for ever: the look is taken by a child process (child_answer.h),
// which the program gives up on after kDisplayAnswerLimit. The quit signals
// keep their default action meanwhile, so SIGTERM, SIGINT and SIGHUP end
// the program at any moment of it (nothing of the terminal or the display
// is touched yet), and the child with it.
#pragma once

#include <chrono>
#include <string>

namespace vornak {

// How long a display has to answer before the program goes on without it.
inline constexpr std::chrono::seconds kDisplayAnswerLimit{5};

enum class DisplayState : unsigned char {
  kUsable,    // the window may open on it
  kNotThere,  // none is set, none is there, or SDL cannot use it
  kSilent,    // it did not answer within kDisplayAnswerLimit
};

struct DisplayProbe {
  DisplayState state = DisplayState::kNotThere;
  std::string why;  // a one-line reason, unless kUsable
};

// Takes the look. Call while the process has one thread and SDL is not
// initialised in it (before the window host opens, or after it has closed).
DisplayProbe ProbeDisplay();

// SDL_Init(SDL_INIT_VIDEO) on the display, and SDL's video driver accepted
// (window_driver.h); false with the reason in `why`, SDL left initialised for
// the caller to quit. The question of ProbeDisplay's child, and asked again
// in the program's own process once the display has answered it.
bool InitDisplayVideo(std::string& why);

}  // namespace vornak

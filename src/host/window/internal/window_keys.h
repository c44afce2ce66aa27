// Turns SDL's keyboard events into the PC's key events. Pure: it looks only at
// the fields of the events it is given, so the whole table can be tested
// without a display.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "host/key_event.h"

namespace vornak {

// What one SDL_KEYDOWN asks for.
struct KeyDownAction {
  std::optional<HostEvent> event;  // the PC key, a modifier alone, or the break
  bool toggleFullScreen = false;   // Alt+Enter
};

class WindowKeyboard {
 public:
  // A key went down (`repeat`: again, held). Characters come separately as
  // text (Text below); a key-down gives only what text input cannot:
  //  - Enter, Esc, Backspace and Tab with their character and scan code,
  //    Shift+Tab as the scan code alone;
  //  - cursor, editing and function keys F1..F10 as scan codes, Ctrl+Left,
  //    Ctrl+Right and Ctrl+End as their own ones; the keypad's keys as the
  //    cursor keys while Num Lock is off;
  //  - Shift, Ctrl and Alt alone as a modifier event (not when repeated);
  //  - Ctrl+C and Ctrl+Pause (Ctrl+Break) as the break;
  //  - Ctrl+letter as the control code 1..26, Alt+letter as the letter's scan
  //    code alone, as the PC keyboard gives them;
  //  - Alt+Enter toggles full screen and delivers nothing.
  KeyDownAction KeyDown(SDL_Keycode key, std::uint16_t modifiers, bool repeat);

  // Whether an Alt key was held at the key press that the next KeyDown
  // reports, as the window system gave it with that press (window_x11_keys.h).
  // It stands in for the Alt bits of SDL's `modifiers`, once: those are SDL's
  // own record of the keys, reset when the window loses the keyboard focus
  // (as a full-screen switch may make it do) and mended only later, so that
  // an Alt+Enter typed meanwhile would come as a plain Enter.
  void AltAtNextKeyDown(bool held) { altAtNextKeyDown_ = held; }

  // The characters of one SDL_TEXTINPUT (UTF-8), in order, as the PC codes
  // whose glyph shows them; characters without a glyph are dropped, and so is
  // a malformed sequence (host/utf8.h), the characters around it kept. Text
  // typed with the left Alt key held is dropped too: KeyDown gave that key.
  void Text(std::string_view utf8, std::deque<HostEvent>& out) const;

 private:
  bool leftAltHeld_ = false;  // at the last key-down
  std::optional<bool> altAtNextKeyDown_;
};

}  // namespace vornak

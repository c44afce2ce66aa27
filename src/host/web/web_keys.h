// Turns the browser's key presses (KeyboardEvent.key and its modifiers) and
// the on-screen keypad's keys into the PC's key events, as the window host
// maps the keyboard. Pure: the whole table is tested without a browser.
#pragma once

#include <optional>
#include <string_view>

#include "host/key_event.h"

namespace vornak {

struct WebKeyPress {
  std::string_view key;  // KeyboardEvent.key: "a", "Enter", "ArrowLeft", "F1", "Shift", ...
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool repeat = false;  // held down
};

struct WebKeyAction {
  std::optional<HostEvent> event;  // the PC key, a modifier alone, or the break
  bool toggleFullScreen = false;   // Alt+Enter and F11
  // Whether the page keeps the browser from acting on the key (scrolling,
  // its own shortcuts): every key the program takes.
  bool taken() const { return event.has_value() || toggleFullScreen; }
};

// - a character key (one Unicode character in `key`) as its PC character
//   code, when the PC has a glyph for it; Ctrl+letter as the control code
//   1..26 with the letter's scan code, Alt+letter as the scan code alone;
// - Enter, Esc, Backspace and Tab with their character and scan code,
//   Shift+Tab as the scan code alone; cursor, editing and function keys
//   F1..F10 as scan codes, Ctrl+Left, Ctrl+Right and Ctrl+End as their own;
// - Shift, Ctrl and Alt alone as a modifier event (not when repeated);
// - Ctrl+C, Pause and Ctrl+Pause (the browser's "Cancel") as the break;
// - Alt+Enter and F11 toggle full screen and deliver nothing.
WebKeyAction MapWebKey(const WebKeyPress& press);

}  // namespace vornak

#include "host/window/internal/window_keys.h"

#include <array>

#include "host/cp437.h"
#include "host/utf8.h"

namespace vornak {
namespace {

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
      return true;
    default:
      return false;
  }
}

// The keypad's keys while Num Lock is off, as the keys printed under them.
SDL_Keycode KeypadAsCursorKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return key;
  }
}

std::optional<HostEvent> CursorKey(SDL_Keycode key, bool ctrl) {
  switch (key) {
    case SDLK_LEFT:
      return HostEvent::Scan(ctrl ? scan::kCtrlLeft : scan::kLeft);
    case SDLK_RIGHT:
      return HostEvent::Scan(ctrl ? scan::kCtrlRight : scan::kRight);
    case SDLK_END:
      return HostEvent::Scan(ctrl ? scan::kCtrlEnd : scan::kEnd);
    default:
      break;
  }
  // The PC gives the other cursor keys with Ctrl codes of their own, which
  // nothing here takes; they are not passed on as the plain keys.
  if (ctrl) return std::nullopt;
  switch (key) {
    case SDLK_UP:
      return HostEvent::Scan(scan::kUp);
    case SDLK_DOWN:
      return HostEvent::Scan(scan::kDown);
    case SDLK_HOME:
      return HostEvent::Scan(scan::kHome);
    case SDLK_PAGEUP:
      return HostEvent::Scan(scan::kPageUp);
    case SDLK_PAGEDOWN:
      return HostEvent::Scan(scan::kPageDown);
    case SDLK_INSERT:
      return HostEvent::Scan(scan::kInsert);
    case SDLK_DELETE:
      return HostEvent::Scan(scan::kDelete);
    default:
      return std::nullopt;
  }
}

std::optional<HostEvent> SpecialKey(SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  if (key >= SDLK_F1 && key <= SDLK_F10) return HostEvent::Scan(static_cast<std::uint8_t>(scan::kF1 + (key - SDLK_F1)));
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kEnterKey;
    case SDLK_ESCAPE:
      return kEscKey;
    case SDLK_BACKSPACE:
      return kBackspaceKey;
    case SDLK_TAB:
      return shift ? HostEvent::Scan(scan::kTab) : kTabKey;
    case SDLK_PAUSE:
      if (ctrl) return HostEvent::Of(HostEventKind::kBreak);
      return std::nullopt;
    default:
      break;
  }
  if ((modifiers & KMOD_NUM) == 0) key = KeypadAsCursorKey(key);
  return CursorKey(key, ctrl);
}

// Ctrl or Alt with a letter: the text input gives nothing (Ctrl) or the plain
// letter (Alt), while the PC gives a control code or the scan code alone.
std::optional<HostEvent> LetterChord(SDL_Keycode key, std::uint16_t modifiers) {
  if (key < SDLK_a || key > SDLK_z) return std::nullopt;
  const auto index = static_cast<std::size_t>(key - SDLK_a);
  if ((modifiers & KMOD_CTRL) != 0) {
    if (key == SDLK_c) return HostEvent::Of(HostEventKind::kBreak);
    return HostEvent::Character(static_cast<std::uint8_t>(control::kCtrlA + index), scan::kLetters[index]);
  }
  if ((modifiers & KMOD_LALT) != 0) return HostEvent::Scan(scan::kLetters[index]);
  return std::nullopt;
}

// `modifiers` with their Alt bits as `held` says; an Alt that SDL's flags
// lack is taken for the left one.
std::uint16_t WithAlt(std::uint16_t modifiers, bool held) {
  if (!held) return static_cast<std::uint16_t>(modifiers & ~KMOD_ALT);
  if ((modifiers & KMOD_ALT) != 0) return modifiers;
  return static_cast<std::uint16_t>(modifiers | KMOD_LALT);
}

}  // namespace

KeyDownAction WindowKeyboard::KeyDown(SDL_Keycode key, std::uint16_t modifiers, bool repeat) {
  if (altAtNextKeyDown_) modifiers = WithAlt(modifiers, *altAtNextKeyDown_);
  altAtNextKeyDown_.reset();
  leftAltHeld_ = (modifiers & KMOD_LALT) != 0;
  if (IsModifierKey(key)) {
    if (repeat) return {};
    return {HostEvent::Of(HostEventKind::kModifier), false};
  }
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) {
    return {std::nullopt, !repeat};
  }
  if (std::optional<HostEvent> chord = LetterChord(key, modifiers)) return {chord, false};
  return {SpecialKey(key, modifiers), false};
}

void WindowKeyboard::Text(std::string_view utf8, std::deque<HostEvent>& out) const {
  if (leftAltHeld_) return;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    utf8.remove_prefix(step.length);
    if (!step.valid) continue;
    if (const std::optional<std::uint8_t> code = UnicodeToCp437(step.character)) {
      out.push_back(HostEvent::Character(*code));
    }
  }
}

}  // namespace vornak

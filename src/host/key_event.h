// What a host delivers from the keyboard (and the few other things a user can
// do to a running program).
#pragma once

#include <array>
#include <cstdint>

namespace vornak {

enum class HostEventKind : std::uint8_t {
  kKey,        // a key went down: a character code and/or a PC scan code
  kModifier,   // Shift, Ctrl or Alt went down alone: ends a sleep, buffers nothing
  kBreak,      // Ctrl+Break or Ctrl+C
  kQuit,       // the user closed the program's window, or a signal asked it to end
  kTimeout,    // the deadline passed first
  kSideInput,  // an input beside the keyboard (a heart-rate strap) has news: ends no wait
};

// PC character codes of the keys that type a control character: what every
// host delivers for them, and what the line editor acts on.
namespace control {
inline constexpr std::uint8_t kCtrlA = 1;  // Ctrl+A..Ctrl+Z type 1..26
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCtrlZ = 26;
inline constexpr std::uint8_t kEsc = 27;
}  // namespace control

// PC scan codes: of the keys above, which give both codes, and of the keys
// that give no character code.
namespace scan {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
inline constexpr std::uint8_t kCtrlLeft = 0x73;
inline constexpr std::uint8_t kCtrlRight = 0x74;
inline constexpr std::uint8_t kCtrlEnd = 0x75;
// The letter keys, 'a' to 'z' (Ctrl+letter gives its control code with it,
// Alt+letter the scan code alone).
inline constexpr std::array<std::uint8_t, 26> kLetters = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
}  // namespace scan

struct HostEvent {
  HostEventKind kind = HostEventKind::kTimeout;
  // For kKey: character is 0 for keys that only have a scan code.
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  // For kQuit: the exit status the process should end with.
  int exitStatus = 0;

  static HostEvent Character(std::uint8_t c, std::uint8_t scanCode = 0) {
    return {HostEventKind::kKey, c, scanCode, 0};
  }
  static HostEvent Scan(std::uint8_t scanCode) { return {HostEventKind::kKey, 0, scanCode, 0}; }
  static HostEvent Of(HostEventKind kind, int exitStatus = 0) { return {kind, 0, 0, exitStatus}; }
};

// The keys that give a control character and their scan code, as the PC's
// keyboard gives them.
inline constexpr HostEvent kEnterKey{HostEventKind::kKey, control::kEnter, scan::kEnter, 0};
inline constexpr HostEvent kEscKey{HostEventKind::kKey, control::kEsc, scan::kEsc, 0};
inline constexpr HostEvent kBackspaceKey{HostEventKind::kKey, control::kBackspace, scan::kBackspace, 0};
inline constexpr HostEvent kTabKey{HostEventKind::kKey, control::kTab, scan::kTab, 0};

}  // namespace vornak

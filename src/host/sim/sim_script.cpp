/*
 * Turns a script's text into a list of commands, or into a single error that names the failing
 * line. ParseScript cuts the text into lines and hands each one with content to ParseLine, which
 * picks the command by its first word and passes what follows to that command's own parser. The
 * parsers fill the ScriptCommand in place and return an error text, empty on success. They need
 * not undo a half-filled command on failure, because ParseScript then drops it together with the
 * commands before it.
 */
#include "host/sim/sim_script.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "host/cp437.h"
#include "host/utf8.h"

namespace vornak {
namespace {

struct KeyName {
  std::string_view name;
  HostEvent event;
};

// Names are matched exactly, case included. Ctrl+C and Ctrl+Break give the same break event, and
// Shift, Ctrl and Alt alone the same modifier event, so a script's later stages cannot tell them
// apart. The function keys count up from kF1, F3 being kF1 + 2. The array's size has to follow the
// number of entries.
const std::array<KeyName, 32> kKeyNames = {{
    {"Enter", kEnterKey},
    {"Esc", kEscKey},
    {"Backspace", kBackspaceKey},
    {"Tab", kTabKey},
    {"Del", HostEvent::Scan(scan::kDelete)},
    {"Ins", HostEvent::Scan(scan::kInsert)},
    {"Home", HostEvent::Scan(scan::kHome)},
    {"End", HostEvent::Scan(scan::kEnd)},
    {"Left", HostEvent::Scan(scan::kLeft)},
    {"Right", HostEvent::Scan(scan::kRight)},
    {"Up", HostEvent::Scan(scan::kUp)},
    {"Down", HostEvent::Scan(scan::kDown)},
    {"PgUp", HostEvent::Scan(scan::kPageUp)},
    {"PgDn", HostEvent::Scan(scan::kPageDown)},
    {"Ctrl+Left", HostEvent::Scan(scan::kCtrlLeft)},
    {"Ctrl+Right", HostEvent::Scan(scan::kCtrlRight)},
    {"Ctrl+End", HostEvent::Scan(scan::kCtrlEnd)},
    {"Ctrl+C", HostEvent::Of(HostEventKind::kBreak)},
    {"Ctrl+Break", HostEvent::Of(HostEventKind::kBreak)},
    {"Shift", HostEvent::Of(HostEventKind::kModifier)},
    {"Ctrl", HostEvent::Of(HostEventKind::kModifier)},
    {"Alt", HostEvent::Of(HostEventKind::kModifier)},
    {"F1", HostEvent::Scan(scan::kF1)},
    {"F2", HostEvent::Scan(scan::kF1 + 1)},
    {"F3", HostEvent::Scan(scan::kF1 + 2)},
    {"F4", HostEvent::Scan(scan::kF1 + 3)},
    {"F5", HostEvent::Scan(scan::kF1 + 4)},
    {"F6", HostEvent::Scan(scan::kF1 + 5)},
    {"F7", HostEvent::Scan(scan::kF1 + 6)},
    {"F8", HostEvent::Scan(scan::kF1 + 7)},
    {"F9", HostEvent::Scan(scan::kF1 + 8)},
    {"F10", HostEvent::Scan(scan::kF1 + 9)},
}};

// What follows `word`, which must be the start of `line`. Only one space is dropped, so in "type
// a" the second space belongs to the text and is typed.
std::string_view Rest(std::string_view line, std::string_view word) {
  if (line.size() <= word.size()) return {};
  return line.substr(word.size() + 1);  // after the single space
}

// Any malformed sequence (host/utf8.h) refuses the whole line, as a
// character without a PC code does.
std::string ParseType(std::string_view text, ScriptCommand& command) {
  // One key event per character, not per byte: a two-byte UTF-8 sequence is decoded whole and
  // removed by its length. An empty text gives no keys and no error.
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (!step.valid) return "the text is not valid UTF-8";
    text.remove_prefix(step.length);
    const std::optional<std::uint8_t> code = UnicodeToCp437(step.character);
    if (!code) return "a character the PC keyboard cannot type";
    command.keys.push_back(HostEvent::Character(*code));
  }
  return {};
}

// Takes the names one at a time, so "Up Up Enter" queues three events in that order. Extra spaces
// between names leave empty names, which are skipped; if nothing else is there, the line is
// refused.
std::string ParseKeys(std::string_view names, ScriptCommand& command) {
  while (!names.empty()) {
    const std::size_t space = names.find(' ');
    const std::string_view name = names.substr(0, space);
    names = space == std::string_view::npos ? std::string_view() : names.substr(space + 1);
    if (name.empty()) continue;
    HostEvent event;
    if (!NamedKey(name, event)) return "unknown key '" + std::string(name) + "'";
    command.keys.push_back(event);
  }
  if (command.keys.empty()) return "no key named";
  return {};
}

std::string ParseWait(std::string_view text, ScriptCommand& command) {
  // strtod needs a terminated string, which a view into the script is not.
  const std::string number(text);
  char* end = nullptr;
  const double seconds = std::strtod(number.c_str(), &end);
  // An empty text must be tested for itself, since strtod then stops on the terminator as it does
  // after a good number. The finite test refuses "inf" and "nan", which strtod accepts. The upper
  // limit keeps the product below in range: 1e9 s is 1e18 ns, which fits 64 bits. "1.5" becomes
  // 1500000000 ns.
  if (number.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e9) {
    return "wait needs a number of seconds";
  }
  command.duration = Nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
  return {};
}

// A whole number from `low` to `high`, else nothing.
std::optional<std::uint16_t> WholeIn(std::string_view text, int low, int high) {
  // Five digits reach at most 99999, so the sum cannot overflow an int. The result is narrowed to
  // 16 bits, so callers must keep `low` and `high` within 0 to 65535.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The whole numbers from `low` to `high` that `text` holds, separated by
// single spaces, into `numbers`; false when there is none or another word.
bool WholesIn(std::string_view text, int low, int high, std::vector<std::uint16_t>& numbers) {
  // Unlike ParseKeys, a doubled space is refused here, because the empty word between the spaces
  // is no number. On failure `numbers` may already hold the words before the bad one.
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::optional<std::uint16_t> number = WholeIn(text.substr(0, space), low, high);
    if (!number) return false;
    numbers.push_back(*number);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return !numbers.empty();
}

// heart-rate BPM | heart-rate rr MS... | heart-rate sends BPM [RR...] |
// heart-rate no-contact | heart-rate off
std::string ParseHeartRate(std::string_view text, ScriptCommand& command) {
  constexpr std::string_view kUsage = "heart-rate needs a rate (30 to 240), rr and intervals in ms (250 to 2000), "
                                      "sends and a rate and intervals in 1/1024 s (0 to 65535), no-contact or off";
  constexpr int kMost16 = 65535;
  StrapSetting& strap = command.strap;
  if (text == "off") return strap.mode = StrapMode::kOff, "";
  if (text == "no-contact") return strap.mode = StrapMode::kNoContact, "";
  // The prefix includes the space, so a bare "rr" falls through to the plain rate below and is
  // refused there with the usage text.
  if (text.rfind("rr ", 0) == 0) {
    strap.mode = StrapMode::kIntervals;
    return WholesIn(text.substr(3), 250, 2000, strap.intervalsMs) ? "" : std::string(kUsage);
  }
  if (text.rfind("sends ", 0) == 0) {
    std::vector<std::uint16_t> numbers;
    if (!WholesIn(text.substr(6), 0, kMost16, numbers)) return std::string(kUsage);
    strap.mode = StrapMode::kSends;
    // WholesIn succeeded, so there is at least one number. "sends 72 800 810" gives a rate of 72
    // and the intervals 800 and 810; "sends 72" gives no intervals.
    strap.beatsPerMinute = numbers.front();
    strap.rrIntervals.assign(numbers.begin() + 1, numbers.end());
    return {};
  }
  const std::optional<std::uint16_t> bpm = WholeIn(text, 30, 240);
  if (!bpm) return std::string(kUsage);
  strap.mode = StrapMode::kRate;
  strap.beatsPerMinute = *bpm;
  return {};
}

// The comma expressions set the kind first and then return the parser's result. The commands
// without arguments match only when nothing follows them, so "screen now" ends as an unknown
// command.
std::string ParseLine(std::string_view line, ScriptCommand& command) {
  const std::string_view word = line.substr(0, line.find(' '));
  const std::string_view rest = Rest(line, word);
  if (word == "wait") return command.kind = CommandKind::kWait, ParseWait(rest, command);
  if (word == "type") return command.kind = CommandKind::kType, ParseType(rest, command);
  if (word == "key") return command.kind = CommandKind::kKey, ParseKeys(rest, command);
  if (word == "until") {
    command.kind = CommandKind::kUntil;
    command.text = std::string(rest);
    return command.text.empty() ? "until needs a text" : "";
  }
  if (word == "screen" && rest.empty()) return command.kind = CommandKind::kScreen, "";
  if (word == "state" && rest.empty()) return command.kind = CommandKind::kState, "";
  if (word == "seat" && rest.empty()) return command.kind = CommandKind::kSeat, "";
  if (word == "heart-rate") return command.kind = CommandKind::kHeartRate, ParseHeartRate(rest, command);
  if (word == "shot") {
    command.kind = CommandKind::kShot;
    command.text = std::string(rest);
    return command.text.empty() ? "shot needs a file name" : "";
  }
  return "unknown command '" + std::string(word) + "'";
}

}  // namespace

// Leaves `event` untouched when the name is unknown.
bool NamedKey(std::string_view name, HostEvent& event) {
  for (const KeyName& key : kKeyNames) {
    if (key.name == name) {
      event = key.event;
      return true;
    }
  }
  return false;
}

ScriptParse ParseScript(std::string_view script) {
  ScriptParse result;
  int number = 0;
  while (!script.empty()) {
    const std::size_t newline = script.find('\n');
    std::string_view line = script.substr(0, newline);
    script = newline == std::string_view::npos ? std::string_view() : script.substr(newline + 1);
    // Counted before blank lines and # lines are skipped, so the number matches the line in the
    // script's file.
    ++number;
    // Scripts with CRLF line ends would otherwise carry the '\r' into the last word, and "screen"
    // would not be recognised.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    ScriptCommand command;
    command.line = number;
    // The line is passed on untrimmed, because spaces at its end are part of a type or until text.
    if (const std::string error = ParseLine(line, command); !error.empty()) {
      result.error = "line " + std::to_string(number) + ": " + error;
      result.commands.clear();
      return result;
    }
    result.commands.push_back(std::move(command));
  }
  return result;
}

}  // namespace vornak

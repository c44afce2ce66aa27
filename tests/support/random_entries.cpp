#include "support/random_entries.h"

#include <array>
#include <string_view>

#include "host/cp437.h"
#include "host/sim/internal/screen_dump.h"

namespace vornak::test {
namespace {

constexpr int kLongLine = 300;          // more than the 255 the line input takes
constexpr std::size_t kMostJunk = 180;  // typed keys of junk, well below 255

// Keys that edit the line or do nothing, never ending the entry.
constexpr std::array<std::string_view, 23> kEditingKeys = {
    "Esc", "Backspace", "Del",  "Tab",  "Left", "Right", "Home", "End",   "Ins",  "Ctrl+Left", "Ctrl+Right", "Ctrl+End",
    "Up",  "Down",      "PgUp", "PgDn", "F1",   "F5",    "F10",  "Shift", "Ctrl", "Alt",       "Backspace"};

std::string KeyLine(std::string_view names) { return "key " + std::string(names) + "\n"; }

const std::string kEnter = KeyLine("Enter");
// Fixed entries start on an empty line: keys left over from a workout's
// waits would change them.
const std::string kEsc = KeyLine("Esc");

// The ending that makes any line before it refused. After End the keys are
// appended, in either insert mode:
// - at the menu, "zz": the text, if the line converts at all, holds at least
//   those two letters;
// - at a text prompt, a pair of double quotes and a comma: the line either
//   has characters after a closing quote, or leaves the comma over;
// - at an integer prompt, "1x": the x always stays after the number.
std::string Refusing(const std::string& junk, std::string_view ending) {
  return junk + KeyLine("End") + TypeLine(std::string(ending)) + kEnter;
}

}  // namespace

std::string TypeLine(const std::string& codes) {
  std::string line = "type ";
  for (const char code : codes) AppendUtf8(line, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
  return line + "\n";
}

char RandomEntries::Printable() {
  // Mostly plain ASCII, commas and quotes included; now and then a PC
  // character above 127.
  if (Chance(8)) return static_cast<char>(Between(128, 254));
  return static_cast<char>(Between(32, 126));
}

char RandomEntries::NameCharacter() {
  for (;;) {
    const char c = Printable();
    if (c != ',' && c != '"') return c;
  }
}

std::string RandomEntries::EditingKeys(std::size_t& length) {
  std::string names;
  for (int n = Between(1, 3); n > 0; --n) {
    const std::string_view name = kEditingKeys[Below(kEditingKeys.size())];
    // Tab and Right at the end of the line add spaces.
    if (name == "Tab") length += 8;
    if (name == "Right") length += 1;
    if (!names.empty()) names += ' ';
    names += name;
  }
  return KeyLine(names);
}

std::string RandomEntries::Junk() {
  std::string lines;
  std::size_t typed = 0;  // at most what the line can grow by
  for (int pieces = Between(1, 10); pieces > 0 && typed < kMostJunk; --pieces) {
    if (Chance(35)) {
      lines += EditingKeys(typed);
      continue;
    }
    std::string text;
    for (std::size_t n = static_cast<std::size_t>(Between(1, 20)); n > 0 && typed < kMostJunk; --n, ++typed) {
      text += Printable();
    }
    lines += TypeLine(text);
  }
  return lines;
}

std::string RandomEntries::Name(int longest) {
  std::string name;
  for (int n = Between(0, longest); n > 0; --n) name += NameCharacter();
  return name;
}

std::string RandomEntries::RefusedMenuEntries(int most) {
  std::string lines;
  for (int n = Between(0, most); n > 0; --n) {
    switch (Below(6)) {
      case 0:
        lines += kEnter;  // the empty text
        break;
      case 1: {  // one character that is not a menu letter
        static constexpr std::string_view kOthers = "qQaA1?;- .*dDfFyYnN";
        lines += kEsc + TypeLine(std::string(1, kOthers[Below(kOthers.size())])) + kEnter;
        break;
      }
      case 2:
        lines += kEsc + TypeLine(Chance(50) ? "ss" : "xX") + kEnter;
        break;
      case 3: {  // a long line, its first 255 characters starting "zz"
        std::string line = "zz";
        while (line.size() < kLongLine) line += Printable();
        lines += kEsc + TypeLine(line) + kEnter;
        break;
      }
      default:
        lines += Refusing(Junk(), "zz");
        break;
    }
  }
  return lines;
}

std::string RandomEntries::BadTextEntries(int most) {
  std::string lines;
  for (int n = Between(0, most); n > 0; --n) {
    switch (Below(4)) {
      case 0: {
        static constexpr std::array<std::string_view, 4> kBad = {"a,b", "\"x\" y", "\"\"x", ","};
        lines += kEsc + TypeLine(std::string(kBad[Below(kBad.size())])) + kEnter;
        break;
      }
      case 1: {
        std::string line = "a,";
        while (line.size() < kLongLine) line += Printable();
        lines += kEsc + TypeLine(line) + kEnter;
        break;
      }
      default:
        lines += Refusing(Junk(), "\"\",");
        break;
    }
  }
  return lines;
}

std::string RandomEntries::BadIntegerEntries(int most) {
  std::string lines;
  for (int n = Between(0, most); n > 0; --n) {
    switch (Below(4)) {
      case 0: {
        // Not numbers, and numbers that do not fit (Overflow) or whose type
        // character does not fit them (Type mismatch).
        static constexpr std::array<std::string_view, 14> kBad = {
            "12x",  "1,2",  "abc",     "40000",       "-32769", "1E5", "65535%",
            "1.5%", "2E1&", "&H10000", "1 2 3 4 5 6", "3 x",    "&HG", "99999999999999999999999999999999999999999"};
        lines += kEsc + TypeLine(std::string(kBad[Below(kBad.size())])) + kEnter;
        break;
      }
      case 1: {
        std::string line = "1x";
        while (line.size() < kLongLine) line += Printable();
        lines += kEsc + TypeLine(line) + kEnter;
        break;
      }
      default:
        lines += Refusing(Junk(), "1x");
        break;
    }
  }
  return lines;
}

std::string RandomEntries::MenuEntry(char letter) {
  const char shown = Chance(50) ? static_cast<char>(letter - 'a' + 'A') : letter;
  const std::string one(1, shown);
  std::string text;
  switch (Below(5)) {
    case 0:
      text = Spaces(3) + one + Spaces(3);
      break;
    case 1:
      text = Spaces(2) + "\"" + one + "\"" + Spaces(2);
      break;
    case 2:
      text = "\"" + one;  // the quote need not close
      break;
    default:
      text = one;
      break;
  }
  return kEsc + TypeLine(text) + kEnter;
}

std::string RandomEntries::TextEntry(const std::string& value) {
  const bool plain =
      value.find(',') == std::string::npos && value.find(' ') != 0 && (value.empty() || value.back() != ' ');
  std::string text;
  if (plain && Chance(60)) {
    text = Spaces(3) + value + (value.empty() ? "" : Spaces(3));
  } else if (Chance(70)) {
    text = Spaces(2) + "\"" + value + "\"" + Spaces(2);
  } else {
    text = "\"" + value;
  }
  std::string lines = kEsc;
  if (!text.empty()) lines += TypeLine(text);
  return lines + kEnter;
}

std::string RandomEntries::AnyTextEntry(std::string& value) {
  if (Chance(8)) {  // a long line: the first 255 characters are taken
    std::string line(1, 'L');
    while (line.size() < kLongLine) line += NameCharacter();
    value = line.substr(0, 255);
    value.erase(value.find_last_not_of(' ') + 1);
    return kEsc + TypeLine(line) + kEnter;
  }
  value = Name(Chance(70) ? 20 : 30);
  if (Chance(30)) {
    // With spaces around and commas inside, which only the quoted form keeps.
    value = Spaces(2) + value + (Chance(50) ? ", " + Name(5) : "") + Spaces(2);
  }
  return TextEntry(value);
}

std::string RandomEntries::IntegerEntry(std::int16_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  const std::string decimal = std::to_string(value);
  const std::string magnitude = std::to_string(value < 0 ? -static_cast<int>(value) : static_cast<int>(value));
  const std::string sign = value < 0 ? "-" : "";
  char based[16];
  std::string text;
  switch (Below(12)) {
    case 0: {  // spaces inside a decimal number are ignored
      text = sign;
      for (const char digit : magnitude) text += Spaces(1) + digit;
      break;
    }
    case 1:
      std::snprintf(based, sizeof based, Chance(50) ? "&H%X" : "&h%x", static_cast<unsigned>(word));
      text = based;
      break;
    case 2:
      std::snprintf(based, sizeof based, Chance(50) ? "&O%o" : "&%o", static_cast<unsigned>(word));
      text = based;
      break;
    case 3: {
      static constexpr std::string_view kTypes = "%!#&";
      text = decimal + kTypes[Below(kTypes.size())];
      break;
    }
    case 4:  // a fraction below one half rounds towards the whole number
      text = value > -10000 && value < 10000 ? sign + magnitude + "." + std::to_string(Between(0, 4)) : decimal;
      break;
    case 5:  // a half goes to the even neighbour
      text = value % 2 == 0 && value > -10000 && value < 10000 ? decimal + ".5" : decimal;
      break;
    case 6:
      text = value % 10 == 0 && value != 0 ? std::to_string(value / 10) + (Chance(50) ? "E1" : "d+1") : decimal + "E0";
      break;
    case 7:
      text = (value >= 0 ? "+" : "") + decimal;
      break;
    case 8:
      text = sign + "000" + magnitude;
      break;
    case 9:  // a long line: the number, then spaces past the 255 taken
      text = decimal + std::string(kLongLine - decimal.size(), ' ');
      break;
    case 10:
      if (value == 0) {
        static constexpr std::array<std::string_view, 4> kZeros = {"", "   ", "+", "."};
        text = kZeros[Below(kZeros.size())];
        break;
      }
      [[fallthrough]];
    default:
      text = Spaces(3) + decimal + Spaces(3);
      break;
  }
  std::string lines = kEsc;
  if (!text.empty()) lines += TypeLine(text);
  return lines + kEnter;
}

std::string RandomEntries::StrayKeys(int most) {
  std::string lines;
  for (int n = Between(0, most); n > 0; --n) {
    if (Chance(50)) {
      lines += TypeLine(std::string(1, NameCharacter()));
    } else {
      std::size_t ignored = 0;
      lines += EditingKeys(ignored);
    }
  }
  return lines;
}

}  // namespace vornak::test

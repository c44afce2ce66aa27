#include "storage/picture_number.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

// What a byte does to the number.
enum class Action : std::uint8_t {
  kNone,           // nothing: it is skipped, or it ends the number
  kSign,           // + or - before the mantissa
  kMantissaDigit,  // 0 to 9
  kPoint,
  kExponent,       // E or D (D makes the number a double)
  kExponentSign,   // + or - right after E or D
  kExponentDigit,  // 0 to 9
  kOctal,          // &: an octal number, unless H follows
  kHex,            // H right after &
  kBasedDigit,     // an octal or a hex digit
  kType,           // % & ! or #, which ends the number
};

constexpr std::string_view kBlanks = " \t\n";
constexpr std::string_view kSkipped = "\t\n";  // inside a decimal number
constexpr std::string_view kSigns = "+-";
constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kOctalDigits = "01234567";
constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";
constexpr std::string_view kExponentLetters = "EeDd";
constexpr std::string_view kTypeCharacters = "%&!#";

}  // namespace

// For each state and each byte, what the byte does and the state it leads
// to, gathered from rules that each name the bytes they apply to. A byte no
// rule names for a state ends the number: it does nothing and leads to
// kDone, where every byte is ignored.
struct PictureNumberScanner::Steps {
  struct Step {
    Action action;
    State next;
  };
  // In state `from`, each byte of `bytes` does `action` and leads to `to`.
  struct Rule {
    State from;
    std::string_view bytes;
    Action action;
    State to;
  };
  static constexpr std::size_t kStates = static_cast<std::size_t>(State::kDone) + 1;

  constexpr Steps(std::initializer_list<Rule> rules) {
    for (std::array<Step, 256>& steps : table) steps.fill(Step{Action::kNone, State::kDone});
    for (const Rule& rule : rules) {
      for (const char byte : rule.bytes) {
        Step& step = table[static_cast<std::size_t>(rule.from)][static_cast<std::uint8_t>(byte)];
        if (step.action != Action::kNone || step.next != State::kDone) throw "two rules for one byte in one state";
        step = {rule.action, rule.to};
      }
    }
  }

  std::array<std::array<Step, 256>, kStates> table{};
};

constinit const PictureNumberScanner::Steps PictureNumberScanner::kSteps{{
    // Before the number blanks are skipped; a type character alone is a
    // number without digits.
    {State::kLeading, kBlanks, Action::kNone, State::kLeading},
    {State::kLeading, kSigns, Action::kSign, State::kSign},
    {State::kLeading, kDecimalDigits, Action::kMantissaDigit, State::kDigits},
    {State::kLeading, ".", Action::kPoint, State::kPoint},
    {State::kLeading, "&", Action::kOctal, State::kBasedPrefix},
    {State::kLeading, "%!#", Action::kType, State::kDone},
    // The mantissa: digits and one point; the exponent only after a digit.
    {State::kSign, kSkipped, Action::kNone, State::kSign},
    {State::kSign, kDecimalDigits, Action::kMantissaDigit, State::kDigits},
    {State::kSign, ".", Action::kPoint, State::kPoint},
    {State::kSign, kTypeCharacters, Action::kType, State::kDone},
    {State::kDigits, kSkipped, Action::kNone, State::kDigits},
    {State::kDigits, kDecimalDigits, Action::kMantissaDigit, State::kDigits},
    {State::kDigits, ".", Action::kPoint, State::kDigitsAndPoint},
    {State::kDigits, kExponentLetters, Action::kExponent, State::kExponentSign},
    {State::kDigits, kTypeCharacters, Action::kType, State::kDone},
    {State::kPoint, kSkipped, Action::kNone, State::kPoint},
    {State::kPoint, kDecimalDigits, Action::kMantissaDigit, State::kDigitsAndPoint},
    {State::kPoint, kTypeCharacters, Action::kType, State::kDone},
    {State::kDigitsAndPoint, kSkipped, Action::kNone, State::kDigitsAndPoint},
    {State::kDigitsAndPoint, kDecimalDigits, Action::kMantissaDigit, State::kDigitsAndPoint},
    {State::kDigitsAndPoint, kExponentLetters, Action::kExponent, State::kExponentSign},
    {State::kDigitsAndPoint, kTypeCharacters, Action::kType, State::kDone},
    // The exponent: a sign, then digits.
    {State::kExponentSign, kSkipped, Action::kNone, State::kExponentSign},
    {State::kExponentSign, kSigns, Action::kExponentSign, State::kExponentDigits},
    {State::kExponentSign, kDecimalDigits, Action::kExponentDigit, State::kExponentDigits},
    {State::kExponentSign, kTypeCharacters, Action::kType, State::kDone},
    {State::kExponentDigits, kSkipped, Action::kNone, State::kExponentDigits},
    {State::kExponentDigits, kDecimalDigits, Action::kExponentDigit, State::kExponentDigits},
    {State::kExponentDigits, kTypeCharacters, Action::kType, State::kDone},
    // A based number: &H and hex digits, &O or & and octal digits, with
    // nothing skipped between them.
    {State::kBasedPrefix, "Hh", Action::kHex, State::kHexDigits},
    {State::kBasedPrefix, "Oo", Action::kNone, State::kOctalDigits},
    {State::kBasedPrefix, kOctalDigits, Action::kBasedDigit, State::kOctalDigits},
    {State::kBasedPrefix, kTypeCharacters, Action::kType, State::kDone},
    {State::kOctalDigits, kOctalDigits, Action::kBasedDigit, State::kOctalDigits},
    {State::kOctalDigits, kTypeCharacters, Action::kType, State::kDone},
    {State::kHexDigits, kHexDigits, Action::kBasedDigit, State::kHexDigits},
    {State::kHexDigits, kTypeCharacters, Action::kType, State::kDone},
}};

void PictureNumberScanner::Add(std::uint8_t byte) {
  const Steps::Step step = kSteps.table[static_cast<std::size_t>(state_)][byte];
  state_ = step.next;
  const char c = static_cast<char>(byte);
  switch (step.action) {
    case Action::kNone:
      return;
    case Action::kSign:
      number_.SetNegative(c == '-');
      return;
    case Action::kMantissaDigit:
      number_.AddMantissaDigit(c);
      return;
    case Action::kPoint:
      number_.AddPoint();
      return;
    case Action::kExponent:
      number_.StartExponent(c == 'D' || c == 'd');
      return;
    case Action::kExponentSign:
      number_.SetExponentNegative(c == '-');
      return;
    case Action::kExponentDigit:
      number_.AddExponentDigit(c);
      return;
    case Action::kOctal:
      number_.StartBased(8);
      return;
    case Action::kHex:
      number_.StartBased(16);
      return;
    case Action::kBasedDigit:
      number_.AddBasedDigit(*BasedDigit(byte, 16));  // the table lets only octal digits into an octal number
      return;
    case Action::kType:
      number_.SetType(c);
      return;
  }
}

}  // namespace vornak

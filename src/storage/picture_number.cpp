#include "storage/picture_number.h"

#include <optional>
#include <string_view>

#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kSpace = 32;

bool IsSkipped(std::uint8_t byte) { return byte == kTab || byte == kLineFeed; }
bool IsDecimalDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }
bool IsOneOf(std::uint8_t byte, std::string_view set) { return set.find(static_cast<char>(byte)) != set.npos; }

}  // namespace

void PictureNumberScanner::Add(std::uint8_t byte) {
  switch (state_) {
    case State::kLeading:
      if (IsSkipped(byte) || byte == kSpace) return;
      if (byte == '&') {
        number_.StartBased(base_);
        state_ = State::kBasedPrefix;
        return;
      }
      state_ = State::kMantissa;
      if (byte == '+' || byte == '-') {
        number_.SetNegative(byte == '-');
        return;
      }
      Add(byte);
      return;
    case State::kMantissa:
      if (IsSkipped(byte)) return;
      if (IsDecimalDigit(byte)) {
        number_.AddMantissaDigit(static_cast<char>(byte));
      } else if (byte == '.' && !number_.hasPoint()) {
        number_.AddPoint();
      } else if (number_.hasMantissaDigit() && IsOneOf(byte, "EeDd")) {
        number_.StartExponent(byte == 'D' || byte == 'd');
        state_ = State::kExponentSign;
      } else if (!TakeTypeCharacter(byte)) {
        state_ = State::kDone;
      }
      return;
    case State::kExponentSign:
      if (IsSkipped(byte)) return;
      state_ = State::kExponentDigits;
      if (byte == '+' || byte == '-') {
        number_.SetExponentNegative(byte == '-');
        return;
      }
      Add(byte);
      return;
    case State::kExponentDigits:
      if (IsSkipped(byte)) return;
      if (IsDecimalDigit(byte)) {
        number_.AddExponentDigit(static_cast<char>(byte));
      } else if (!TakeTypeCharacter(byte)) {
        state_ = State::kDone;
      }
      return;
    case State::kBasedPrefix:
      state_ = State::kBasedDigits;
      if (byte == 'H' || byte == 'h') {
        base_ = 16;
        number_.StartBased(base_);
        return;
      }
      if (byte == 'O' || byte == 'o') return;
      Add(byte);
      return;
    case State::kBasedDigits:
      if (const std::optional<unsigned> digit = BasedDigit(byte, base_)) {
        number_.AddBasedDigit(*digit);
      } else if (!TakeTypeCharacter(byte)) {
        state_ = State::kDone;
      }
      return;
    case State::kDone:
      return;
  }
}

// A type character ends the number; whatever follows is ignored.
bool PictureNumberScanner::TakeTypeCharacter(std::uint8_t byte) {
  if (!IsOneOf(byte, "%&!#")) return false;
  number_.SetType(static_cast<char>(byte));
  state_ = State::kDone;
  return true;
}

}  // namespace vornak

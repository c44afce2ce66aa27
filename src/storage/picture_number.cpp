#include "storage/picture_number.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "platform/program_end.h"
#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

// More significant digits than any decimal halfway point between two doubles
// has (767), so that keeping this many and a sticky digit rounds exactly.
constexpr std::size_t kKeptDigits = 800;
// Counts saturate here: any mantissa times 10 to this power is beyond every
// real, and sums of such values stay far inside 64 bits.
constexpr std::int64_t kCountLimit = 1'000'000'000;
// Decimal powers of the leading digit beyond which a value is certainly above
// the largest double or below the smallest one.
constexpr std::int64_t kLargestPower = 400;
constexpr std::int64_t kSingleDigits = 7;

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kSpace = 32;

bool IsSkipped(std::uint8_t byte) { return byte == kTab || byte == kLineFeed; }
bool IsDecimalDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }
bool IsOneOf(std::uint8_t byte, std::string_view set) { return set.find(static_cast<char>(byte)) != set.npos; }

std::int64_t Saturated(std::int64_t value) { return std::clamp(value, -kCountLimit, kCountLimit); }

template <typename Real>
std::optional<double> ParseReal(std::string_view text) {
  Real value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<double>(value);
}

PictureNumber Failure(std::string_view message) { return PictureNumber{0, message}; }

}  // namespace

void PictureNumberScanner::Add(std::uint8_t byte) {
  switch (state_) {
    case State::kLeading:
      if (IsSkipped(byte) || byte == kSpace) return;
      if (byte == '&') {
        based_ = true;
        state_ = State::kBasedPrefix;
        return;
      }
      state_ = State::kMantissa;
      if (byte == '+' || byte == '-') {
        negative_ = byte == '-';
        return;
      }
      Add(byte);
      return;
    case State::kMantissa:
      if (IsSkipped(byte)) return;
      if (IsDecimalDigit(byte)) {
        AddDecimalDigit(byte);
      } else if (byte == '.' && !has_point_) {
        has_point_ = true;
      } else if (any_digit_ && IsOneOf(byte, "EeDd")) {
        has_exponent_ = true;
        d_exponent_ = byte == 'D' || byte == 'd';
        state_ = State::kExponentSign;
      } else if (!TakeTypeCharacter(byte)) {
        state_ = State::kDone;
      }
      return;
    case State::kExponentSign:
      if (IsSkipped(byte)) return;
      state_ = State::kExponentDigits;
      if (byte == '+' || byte == '-') {
        negative_exponent_ = byte == '-';
        return;
      }
      Add(byte);
      return;
    case State::kExponentDigits:
      if (IsSkipped(byte)) return;
      if (IsDecimalDigit(byte)) {
        AddExponentDigit(byte);
      } else if (!TakeTypeCharacter(byte)) {
        state_ = State::kDone;
      }
      return;
    case State::kBasedPrefix:
      state_ = State::kBasedDigits;
      if (byte == 'H' || byte == 'h') {
        base_ = 16;
        return;
      }
      if (byte == 'O' || byte == 'o') return;
      Add(byte);
      return;
    case State::kBasedDigits:
      if (const std::optional<unsigned> digit = BasedDigit(byte, base_)) {
        based_value_ = std::min<std::uint32_t>(based_value_ * base_ + *digit, 0x10000u);
      } else if (!TakeTypeCharacter(byte)) {
        state_ = State::kDone;
      }
      return;
    case State::kDone:
      return;
  }
}

void PictureNumberScanner::AddDecimalDigit(std::uint8_t digit) {
  any_digit_ = true;
  if (has_point_) fraction_digits_ = Saturated(fraction_digits_ + 1);
  if (digit == '0' && significant_digits_ == 0) return;  // a leading zero
  significant_digits_ = Saturated(significant_digits_ + 1);
  if (kept_.size() < kKeptDigits) {
    kept_.push_back(static_cast<char>(digit));
  } else if (digit != '0') {
    dropped_non_zero_ = true;
  }
}

void PictureNumberScanner::AddExponentDigit(std::uint8_t digit) {
  exponent_ = Saturated(exponent_ * 10 + (digit - '0'));
}

// A type character ends the number; whatever follows is ignored.
bool PictureNumberScanner::TakeTypeCharacter(std::uint8_t byte) {
  if (!IsOneOf(byte, "%&!#")) return false;
  type_ = static_cast<char>(byte);
  state_ = State::kDone;
  return true;
}

PictureNumber PictureNumberScanner::Finish() const {
  if (based_) return BasedValue();
  if (type_ == '%' || type_ == '&') {
    if (has_point_ || has_exponent_) return Failure(message::kTypeMismatch);
    if (type_ == '%' && !WholeNumberFits16()) return Failure(message::kTypeMismatch);
  }
  return DecimalValue();
}

PictureNumber PictureNumberScanner::BasedValue() const {
  if (based_value_ > 0xFFFFu) return Failure(message::kOverflow);
  return PictureNumber{static_cast<std::int16_t>(static_cast<std::uint16_t>(based_value_)), {}};
}

// For a number written without point or exponent.
bool PictureNumberScanner::WholeNumberFits16() const {
  if (significant_digits_ > 5) return false;
  int magnitude = 0;
  for (const char digit : kept_) magnitude = magnitude * 10 + (digit - '0');
  return magnitude <= (negative_ ? 32768 : 32767);
}

PictureNumber PictureNumberScanner::DecimalValue() const {
  if (significant_digits_ == 0) return PictureNumber{};
  const bool double_precision = type_ == '#' || (type_ != '!' && (d_exponent_ || significant_digits_ > kSingleDigits));
  // The value is digits x 10^power, digits being kept_ and the sticky digit.
  std::string digits = kept_;
  if (dropped_non_zero_) digits.push_back('1');
  const std::int64_t exponent = negative_exponent_ ? -exponent_ : exponent_;
  const std::int64_t power =
      exponent - fraction_digits_ + significant_digits_ - static_cast<std::int64_t>(digits.size());
  const std::int64_t leading_power = power + static_cast<std::int64_t>(digits.size()) - 1;
  if (leading_power > kLargestPower) return Failure(message::kOverflow);
  if (leading_power < -kLargestPower) return PictureNumber{};

  const std::string text = digits + "e" + std::to_string(power);
  const std::optional<double> magnitude = double_precision ? ParseReal<double>(text) : ParseReal<float>(text);
  // Out of range: beyond the largest real, or below the smallest, which is 0.
  if (!magnitude) return leading_power > 0 ? Failure(message::kOverflow) : PictureNumber{};
  const std::optional<std::int16_t> rounded = RoundToInteger16(negative_ ? -*magnitude : *magnitude);
  if (!rounded) return Failure(message::kOverflow);
  return PictureNumber{*rounded, {}};
}

}  // namespace vornak

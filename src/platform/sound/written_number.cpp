#include "platform/sound/written_number.h"

#include <algorithm>
#include <optional>

#include "platform/program_end.h"
#include "platform/sound/decimal_text.h"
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
// Up to this many significant digits a number without a type is a single.
constexpr std::int64_t kSingleDigits = 7;

std::int64_t Saturated(std::int64_t value) { return std::clamp(value, -kCountLimit, kCountLimit); }

std::optional<double> SingleAsDouble(std::string_view text) {
  const std::optional<float> value = SingleFromText(text);
  if (!value) return std::nullopt;
  return static_cast<double>(*value);
}

NumberValue Failure(std::string_view message) { return NumberValue{0, message}; }

}  // namespace

void WrittenNumber::AddMantissaDigit(char digit) {
  hasMantissaDigit_ = true;
  if (hasPoint_) fractionDigits_ = Saturated(fractionDigits_ + 1);
  if (digit == '0' && significantDigits_ == 0) return;  // a leading zero
  significantDigits_ = Saturated(significantDigits_ + 1);
  if (keptDigits_.size() < kKeptDigits) {
    keptDigits_.push_back(digit);
  } else if (digit != '0') {
    droppedNonZeroDigit_ = true;
  }
}

void WrittenNumber::StartExponent(bool dLetter) {
  hasExponent_ = true;
  exponentLetterD_ = dLetter;
}

void WrittenNumber::AddExponentDigit(char digit) {
  exponentMagnitude_ = Saturated(exponentMagnitude_ * 10 + (digit - '0'));
}

void WrittenNumber::StartBased(unsigned base) {
  based_ = true;
  base_ = base;
}

void WrittenNumber::AddBasedDigit(unsigned digit) {
  basedValue_ = std::min<std::uint32_t>(basedValue_ * base_ + digit, 0x10000u);
}

NumberValue WrittenNumber::Value() const {
  if (based_) return BasedValue();
  if (typeCharacter_ == '%' || typeCharacter_ == '&') {
    if (hasPoint_ || hasExponent_) return Failure(message::kTypeMismatch);
    if (typeCharacter_ == '%' && !WholeNumberFits16()) return Failure(message::kTypeMismatch);
  }
  return DecimalValue();
}

NumberValue WrittenNumber::BasedValue() const {
  if (basedValue_ > 0xFFFFu) return Failure(message::kOverflow);
  return NumberValue{static_cast<std::int16_t>(static_cast<std::uint16_t>(basedValue_)), {}};
}

// For a number written without point or exponent.
bool WrittenNumber::WholeNumberFits16() const {
  if (significantDigits_ > 5) return false;
  int magnitude = 0;
  for (const char digit : keptDigits_) magnitude = magnitude * 10 + (digit - '0');
  return magnitude <= (negative_ ? 32768 : 32767);
}

NumberValue WrittenNumber::DecimalValue() const {
  if (significantDigits_ == 0) return NumberValue{};
  const bool doublePrecision =
      typeCharacter_ == '#' || (typeCharacter_ != '!' && (exponentLetterD_ || significantDigits_ > kSingleDigits));
  // The value is digits x 10^power, digits being keptDigits_ and the sticky digit.
  std::string digits = keptDigits_;
  if (droppedNonZeroDigit_) digits.push_back('1');
  const std::int64_t exponent = negativeExponent_ ? -exponentMagnitude_ : exponentMagnitude_;
  const std::int64_t power = exponent - fractionDigits_ + significantDigits_ - static_cast<std::int64_t>(digits.size());
  const std::int64_t leadingPower = power + static_cast<std::int64_t>(digits.size()) - 1;
  if (leadingPower > kLargestPower) return Failure(message::kOverflow);
  if (leadingPower < -kLargestPower) return NumberValue{};

  const std::string text = digits + "e" + std::to_string(power);
  const std::optional<double> magnitude = doublePrecision ? DoubleFromText(text) : SingleAsDouble(text);
  // Out of range: beyond the largest real, or below the smallest, which is 0.
  if (!magnitude) return leadingPower > 0 ? Failure(message::kOverflow) : NumberValue{};
  const std::optional<std::int16_t> rounded = RoundToInteger16(negative_ ? -*magnitude : *magnitude);
  if (!rounded) return Failure(message::kOverflow);
  return NumberValue{*rounded, {}};
}

}  // namespace vornak

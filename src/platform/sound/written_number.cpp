#include "platform/sound/written_number.h"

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
// Up to this many significant digits a number without a type is a single.
constexpr std::int64_t kSingleDigits = 7;

std::int64_t Saturated(std::int64_t value) { return std::clamp(value, -kCountLimit, kCountLimit); }

template <typename Real>
std::optional<double> ParseReal(std::string_view text) {
  Real value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<double>(value);
}

NumberValue Failure(std::string_view message) { return NumberValue{0, message}; }

}  // namespace

void WrittenNumber::AddMantissaDigit(char digit) {
  any_digit_ = true;
  if (has_point_) fraction_digits_ = Saturated(fraction_digits_ + 1);
  if (digit == '0' && significant_digits_ == 0) return;  // a leading zero
  significant_digits_ = Saturated(significant_digits_ + 1);
  if (kept_.size() < kKeptDigits) {
    kept_.push_back(digit);
  } else if (digit != '0') {
    dropped_non_zero_ = true;
  }
}

void WrittenNumber::StartExponent(bool d_letter) {
  has_exponent_ = true;
  d_exponent_ = d_letter;
}

void WrittenNumber::AddExponentDigit(char digit) { exponent_ = Saturated(exponent_ * 10 + (digit - '0')); }

void WrittenNumber::StartBased(unsigned base) {
  based_ = true;
  base_ = base;
}

void WrittenNumber::AddBasedDigit(unsigned digit) {
  based_value_ = std::min<std::uint32_t>(based_value_ * base_ + digit, 0x10000u);
}

NumberValue WrittenNumber::Value() const {
  if (based_) return BasedValue();
  if (type_ == '%' || type_ == '&') {
    if (has_point_ || has_exponent_) return Failure(message::kTypeMismatch);
    if (type_ == '%' && !WholeNumberFits16()) return Failure(message::kTypeMismatch);
  }
  return DecimalValue();
}

NumberValue WrittenNumber::BasedValue() const {
  if (based_value_ > 0xFFFFu) return Failure(message::kOverflow);
  return NumberValue{static_cast<std::int16_t>(static_cast<std::uint16_t>(based_value_)), {}};
}

// For a number written without point or exponent.
bool WrittenNumber::WholeNumberFits16() const {
  if (significant_digits_ > 5) return false;
  int magnitude = 0;
  for (const char digit : kept_) magnitude = magnitude * 10 + (digit - '0');
  return magnitude <= (negative_ ? 32768 : 32767);
}

NumberValue WrittenNumber::DecimalValue() const {
  if (significant_digits_ == 0) return NumberValue{};
  const bool double_precision = type_ == '#' || (type_ != '!' && (d_exponent_ || significant_digits_ > kSingleDigits));
  // The value is digits x 10^power, digits being kept_ and the sticky digit.
  std::string digits = kept_;
  if (dropped_non_zero_) digits.push_back('1');
  const std::int64_t exponent = negative_exponent_ ? -exponent_ : exponent_;
  const std::int64_t power =
      exponent - fraction_digits_ + significant_digits_ - static_cast<std::int64_t>(digits.size());
  const std::int64_t leading_power = power + static_cast<std::int64_t>(digits.size()) - 1;
  if (leading_power > kLargestPower) return Failure(message::kOverflow);
  if (leading_power < -kLargestPower) return NumberValue{};

  const std::string text = digits + "e" + std::to_string(power);
  const std::optional<double> magnitude = double_precision ? ParseReal<double>(text) : ParseReal<float>(text);
  // Out of range: beyond the largest real, or below the smallest, which is 0.
  if (!magnitude) return leading_power > 0 ? Failure(message::kOverflow) : NumberValue{};
  const std::optional<std::int16_t> rounded = RoundToInteger16(negative_ ? -*magnitude : *magnitude);
  if (!rounded) return Failure(message::kOverflow);
  return NumberValue{*rounded, {}};
}

}  // namespace vornak

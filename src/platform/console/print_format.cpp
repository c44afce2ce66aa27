/*
 * Builds the texts that the console prints for numbers, and the padding for layout. A real passes
 * through three steps: its binary value is expanded into exact decimal digits, these are rounded
 * once, and the digit count and exponent then choose plain or scientific notation. Working on
 * exact digits keeps library float formatting and its rounding out of the result. Integers need
 * only a sign place and their digits.
 */
#include "platform/console/print_format.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/program_end.h"
#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

constexpr std::size_t kSignificantDigits = 7;
constexpr int kPlainExponentLimit = 7;

// A positive number as the integer `digits` (most significant first, no
// leading zeros) times 10 to the power `exponent`.
struct DecimalNumber {
  std::string digits;
  int exponent = 0;
};

// Multiplies a little-endian decimal number by a small factor in place.
void MultiplyDecimal(std::vector<std::uint8_t>& digitsLowFirst, unsigned factor) {
  unsigned carry = 0;
  for (std::uint8_t& digit : digitsLowFirst) {
    // With factor 5 the carry stays at 4 or less, since 9 * 5 + 4 = 49, so one digit at a time is
    // enough.
    const unsigned product = digit * factor + carry;
    digit = static_cast<std::uint8_t>(product % 10);
    carry = product / 10;
  }
  while (carry != 0) {
    digitsLowFirst.push_back(static_cast<std::uint8_t>(carry % 10));
    carry /= 10;
  }
}

// The exact decimal expansion of a finite, positive float. The float is
// m * 2^k with m below 2^24; for k < 0 that equals m * 5^-k * 10^k, so only
// multiplications by 2 or 5 of a decimal integer are needed.
DecimalNumber ExactDecimal(float magnitude) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof magnitude);
  std::memcpy(&bits, &magnitude, sizeof bits);
  const std::uint32_t biasedExponent = (bits >> 23) & 0xFFu;
  std::uint32_t mantissa = bits & 0x7FFFFFu;
  // Denormals have no implied leading bit and share this one exponent; normal numbers get the bit
  // added below.
  int binaryExponent = -149;  // denormals
  if (biasedExponent != 0) {
    mantissa |= 0x800000u;
    binaryExponent = static_cast<int>(biasedExponent) - 150;
  }
  // Halving an even mantissa while raising the exponent keeps the value and saves multiplications
  // by 5. For 0.5, mantissa 2^23 with exponent -24 becomes 1 with -1, which gives the digit 5 and
  // decimal exponent -1.
  while ((mantissa & 1u) == 0 && binaryExponent < 0) {
    mantissa >>= 1;
    ++binaryExponent;
  }
  std::vector<std::uint8_t> digitsLowFirst;
  for (std::uint32_t rest = mantissa; rest != 0; rest /= 10) {
    digitsLowFirst.push_back(static_cast<std::uint8_t>(rest % 10));
  }
  DecimalNumber number;
  if (binaryExponent >= 0) {
    for (int i = 0; i < binaryExponent; ++i) MultiplyDecimal(digitsLowFirst, 2);
  } else {
    for (int i = 0; i < -binaryExponent; ++i) MultiplyDecimal(digitsLowFirst, 5);
    number.exponent = binaryExponent;
  }
  for (auto digit = digitsLowFirst.rbegin(); digit != digitsLowFirst.rend(); ++digit) {
    number.digits.push_back(static_cast<char>('0' + *digit));
  }
  return number;
}

// Keeps 7 significant digits, a dropped part of one half or more rounding the
// last kept digit up, and removes trailing zeros.
void RoundToSignificantDigits(DecimalNumber& number) {
  std::string& digits = number.digits;
  if (digits.size() > kSignificantDigits) {
    // The digits are exact, so the first dropped one alone tells whether the dropped part reaches
    // one half. 12345678 drops its 8 and becomes 1234568 with exponent 1.
    const bool roundUp = digits[kSignificantDigits] >= '5';
    number.exponent += static_cast<int>(digits.size() - kSignificantDigits);
    digits.resize(kSignificantDigits);
    if (roundUp) {
      std::size_t position = digits.size();
      while (position > 0 && digits[position - 1] == '9') digits[--position] = '0';
      if (position > 0) {
        ++digits[position - 1];
      } else {
        digits.insert(digits.begin(), '1');  // 9999999 carried to 10000000
      }
    }
  }
  // Each zero removed raises the exponent, so the value stays the same. This also shortens the
  // eight digits left by a full carry to a single 1.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++number.exponent;
  }
}

std::string PlainNotation(const DecimalNumber& number) {
  const std::string& digits = number.digits;
  // Zero or less means the number starts behind the point: digits 25 with exponent -3 give -1,
  // hence one zero and the text .025.
  const int placesBeforePoint = static_cast<int>(digits.size()) + number.exponent;
  if (number.exponent >= 0) return digits + std::string(static_cast<std::size_t>(number.exponent), '0');
  if (placesBeforePoint >= 1) {
    const auto split = static_cast<std::size_t>(placesBeforePoint);
    return digits.substr(0, split) + "." + digits.substr(split);
  }
  std::string text(1, '.');
  text.append(static_cast<std::size_t>(-placesBeforePoint), '0');
  return text + digits;
}

std::string ScientificNotation(const DecimalNumber& number) {
  const std::string& digits = number.digits;
  std::string text(1, digits[0]);
  if (digits.size() > 1) {
    text += '.';
    text.append(digits, 1);
  }
  // The point moves behind the first digit, so the power grows by the digits after it: 1234568
  // with exponent 1 gives 1 + 7 - 1 = 7.
  const int power = number.exponent + static_cast<int>(digits.size()) - 1;
  text += power < 0 ? "E-" : "E+";
  const std::string powerDigits = std::to_string(power < 0 ? -power : power);
  if (powerDigits.size() < 2) text += '0';
  return text + powerDigits;
}

std::string MagnitudeText(float magnitude) {
  if (std::isinf(magnitude)) return "INF";
  if (std::isnan(magnitude)) return "NAN";
  // Zero has to be caught here, because ExactDecimal would return no digits for it.
  if (magnitude == 0.0f) return "0";
  DecimalNumber number = ExactDecimal(magnitude);
  RoundToSignificantDigits(number);
  const int placesBeforePoint = static_cast<int>(number.digits.size()) + number.exponent;
  // The lower limit counts decimal places, not the size of the number: 0.01234567 needs eight
  // places and prints as 1.234567E-02, while 0.01 stays plain.
  const bool plain = number.exponent >= -kPlainExponentLimit && number.exponent <= kPlainExponentLimit &&
                     placesBeforePoint <= kPlainExponentLimit;
  return plain ? PlainNotation(number) : ScientificNotation(number);
}

}  // namespace

std::string FormatInteger(std::int16_t value) { return IntegerToText(value) + " "; }

std::string IntegerToText(std::int16_t value) {
  const int wide = value;  // -32768 has no 16-bit negation
  std::string text(1, wide < 0 ? '-' : ' ');
  text += std::to_string(wide < 0 ? -wide : wide);
  return text;
}

std::string FormatReal(float value) {
  const std::string sign = value < 0.0f ? "-" : " ";
  return sign + MagnitudeText(std::fabs(value)) + " ";
}

std::string Spaces(std::int16_t count) {
  // Checked before the cast, which would turn a negative count into a huge size.
  if (count < 0) Fail(message::kIllegalFunctionCall);
  return std::string(static_cast<std::size_t>(count), ' ');
}

std::string CenterText(std::string text, double width) {
  // Rounding down matters for a text one column too long: 81 characters in 80 columns give -0.5,
  // which becomes -1 and is refused rather than passing as 0.
  const double leading = FloorReal((width - static_cast<double>(text.size())) / 2.0);
  return Spaces(RoundToInteger(leading)) + text;
}

}  // namespace vornak

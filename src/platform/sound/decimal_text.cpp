#include "platform/sound/decimal_text.h"

#include <cmath>
#include <cstdlib>
#include <ios>
#include <locale>
#include <sstream>

namespace vornak {
namespace {

// Significant digits that always read back as the same single.
constexpr int kSingleRoundTripDigits = 9;
// Exponents beyond this are far outside every real; clamping keeps the
// arithmetic below within bounds whatever the text says.
constexpr long kExponentLimit = 100000;

// A decimal number as digits and a power of ten: digits x 10^power.
struct DigitsAndPower {
  bool negative = false;
  std::string digits;  // without leading zeros; empty for zero
  long power = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<DigitsAndPower> ScanDecimal(std::string_view text) {
  DigitsAndPower number;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    number.negative = true;
    ++at;
  }
  bool anyDigit = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      anyDigit = true;
      if (point) --number.power;
      if (c != '0' || !number.digits.empty()) number.digits.push_back(c);
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    if (at == text.size()) return std::nullopt;
    long exponent = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      exponent = std::min(exponent * 10 + (text[at] - '0'), kExponentLimit);
    }
    number.power += negativeExponent ? -exponent : exponent;
  }
  if (at != text.size()) return std::nullopt;
  return number;
}

// Text without a decimal point, which strtof and strtod read alike in every
// locale (the locale changes only the point), and correctly rounded.
std::string LocaleFreeText(const DigitsAndPower& number) {
  return (number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.power);
}

template <typename Real>
std::optional<Real> RealFromText(std::string_view text, Real (*parse)(const char*, char**)) {
  const std::optional<DigitsAndPower> number = ScanDecimal(text);
  if (!number) return std::nullopt;
  if (number->digits.empty()) return number->negative ? -Real{0} : Real{0};
  const std::string plain = LocaleFreeText(*number);
  char* end = nullptr;
  const Real value = parse(plain.c_str(), &end);
  // Beyond the largest real, or so small that it rounds to zero.
  if (end != plain.c_str() + plain.size() || !std::isfinite(value) || value == 0) return std::nullopt;
  return value;
}

float ParseSingle(const char* text, char** end) { return std::strtof(text, end); }
double ParseDouble(const char* text, char** end) { return std::strtod(text, end); }

// `magnitude` (finite, above 0) rounded to `count` significant digits: the
// digits and the power of ten of the first one.
struct SignificantDigits {
  std::string digits;
  int exponent = 0;
};

SignificantDigits Rounded(float magnitude, int count) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::scientific;
  out.precision(count - 1);
  out << static_cast<double>(magnitude);
  const std::string text = out.str();  // d.ddde+XX
  const std::size_t e = text.find('e');
  SignificantDigits result;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') result.digits.push_back(text[i]);
  }
  result.exponent = std::stoi(text.substr(e + 1));
  return result;
}

bool ReadsBackAs(const SignificantDigits& candidate, float magnitude) {
  DigitsAndPower number;
  number.digits = candidate.digits;
  number.power = candidate.exponent - static_cast<long>(candidate.digits.size()) + 1;
  char* end = nullptr;
  return std::strtof(LocaleFreeText(number).c_str(), &end) == magnitude;
}

// The digits one unit of the last place away, up or down; the power moves
// when the digits carry (999 + 1) or borrow (100 - 1) past their length.
SignificantDigits Neighbour(SignificantDigits near, int step) {
  std::string& digits = near.digits;
  std::size_t at = digits.size();
  while (at > 0) {
    --at;
    if (step > 0 && digits[at] != '9') {
      ++digits[at];
      return near;
    }
    if (step < 0 && digits[at] != '0') {
      --digits[at];
      if (at == 0 && digits[0] == '0' && digits.size() > 1) {
        digits = std::string(digits.size(), '9');
        --near.exponent;
      }
      return near;
    }
    digits[at] = step > 0 ? '0' : '9';
  }
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  ++near.exponent;
  return near;
}

SignificantDigits ShortestDigits(float magnitude) {
  for (int count = 1; count < kSingleRoundTripDigits; ++count) {
    const SignificantDigits nearest = Rounded(magnitude, count);
    if (ReadsBackAs(nearest, magnitude)) return nearest;
    // Beside a power of two the reals below lie twice as close as those
    // above: a text one unit farther away may still read back.
    for (const int step : {-1, 1}) {
      const SignificantDigits other = Neighbour(nearest, step);
      if (other.digits.size() == static_cast<std::size_t>(count) && ReadsBackAs(other, magnitude)) return other;
    }
  }
  return Rounded(magnitude, kSingleRoundTripDigits);
}

std::string TrimmedZeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

// A whole number too long for the shortest digits is written exactly, as
// printf("%.0f") writes it (2^27 is 134217728, not 134217730).
std::string ExactWholeText(float magnitude) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed;
  out.precision(0);
  out << static_cast<double>(magnitude);
  return out.str();
}

std::string FixedText(float magnitude, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (count < exponent + 1) return ExactWholeText(magnitude);
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (count == exponent + 1) return digits;
  const std::size_t whole = static_cast<std::size_t>(exponent + 1);
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string ExponentText(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

}  // namespace

std::string ShortestSingleText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0.0f) return sign + "0";
  const SignificantDigits shortest = ShortestDigits(std::fabs(value));
  const std::string digits = TrimmedZeros(shortest.digits);
  const std::string exponent = ExponentText(digits, shortest.exponent);
  // The fixed text is as long as the shortest digits with their zeros.
  const std::size_t fixedLength =
      shortest.exponent < 0 ? digits.size() + static_cast<std::size_t>(1 - shortest.exponent)
      : digits.size() > static_cast<std::size_t>(shortest.exponent) + 1
          ? digits.size() + 1
          : static_cast<std::size_t>(shortest.exponent) + 1;
  if (exponent.size() < fixedLength) return sign + exponent;
  return sign + FixedText(std::fabs(value), digits, shortest.exponent);
}

std::optional<float> SingleFromText(std::string_view text) { return RealFromText<float>(text, ParseSingle); }

std::optional<double> DoubleFromText(std::string_view text) { return RealFromText<double>(text, ParseDouble); }

}  // namespace vornak

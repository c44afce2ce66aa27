#include "platform/console/entry_conversion.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>

#include "platform/program_end.h"
#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

constexpr char kSpace = ' ';
constexpr char kQuote = '"';

// Large enough that any mantissa of a real line times 10 to this power is
// beyond every real, small enough that sums of such values stay in 64 bits.
constexpr std::int64_t kExponentLimit = 1'000'000'000;
// Decimal powers of the leading digit beyond which a value is certainly above
// the largest double or below the smallest.
constexpr std::int64_t kLargestPower = 400;
constexpr std::size_t kSingleDigits = 7;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::int64_t ClampedCount(std::size_t count) {
  return static_cast<std::int64_t>(std::min<std::size_t>(count, static_cast<std::size_t>(kExponentLimit)));
}

// A read position in the line.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() const { return position_ >= line_.size(); }
  char Peek() const { return AtEnd() ? '\0' : line_[position_]; }
  bool PeekIs(char c) const { return !AtEnd() && line_[position_] == c; }
  bool PeekIsOneOf(std::string_view set) const {
    return !AtEnd() && set.find(line_[position_]) != std::string_view::npos;
  }
  char Take() { return line_[position_++]; }
  void SkipSpaces() {
    while (PeekIs(kSpace)) ++position_;
  }
  std::string_view Rest() const { return line_.substr(std::min(position_, line_.size())); }

 private:
  std::string_view line_;
  std::size_t position_ = 0;
};

// A number as written, before any value is formed.
struct WrittenNumber {
  bool based = false;             // &H, &O or &
  std::uint32_t based_value = 0;  // saturates just above 0xFFFF
  bool negative = false;
  std::string digits;  // the mantissa's digits, the point left out
  std::size_t fraction_digits = 0;
  bool has_point = false;
  bool has_exponent = false;
  bool d_exponent = false;
  std::int64_t exponent = 0;  // saturates at kExponentLimit either way
  char type = '\0';
};

void ReadBasedNumber(LineReader& reader, WrittenNumber& number) {
  number.based = true;
  reader.Take();  // '&'
  unsigned base = 8;
  if (reader.PeekIsOneOf("Hh")) {
    base = 16;
    reader.Take();
  } else if (reader.PeekIsOneOf("Oo")) {
    reader.Take();
  }
  while (const std::optional<unsigned> digit = BasedDigit(static_cast<unsigned char>(reader.Peek()), base)) {
    reader.Take();
    number.based_value = std::min<std::uint32_t>(number.based_value * base + *digit, 0x10000u);
  }
}

void ReadExponent(LineReader& reader, WrittenNumber& number) {
  number.has_exponent = true;
  number.d_exponent = reader.PeekIsOneOf("Dd");
  reader.Take();
  reader.SkipSpaces();
  bool negative = false;
  if (reader.PeekIsOneOf("+-")) negative = reader.Take() == '-';
  for (reader.SkipSpaces(); IsDecimalDigit(reader.Peek()); reader.SkipSpaces()) {
    number.exponent = std::min(number.exponent * 10 + (reader.Take() - '0'), kExponentLimit);
  }
  if (negative) number.exponent = -number.exponent;
}

void ReadDecimalNumber(LineReader& reader, WrittenNumber& number) {
  if (reader.PeekIsOneOf("+-")) number.negative = reader.Take() == '-';
  for (reader.SkipSpaces();; reader.SkipSpaces()) {
    if (IsDecimalDigit(reader.Peek())) {
      number.digits.push_back(reader.Take());
      if (number.has_point) ++number.fraction_digits;
    } else if (reader.PeekIs('.') && !number.has_point) {
      reader.Take();
      number.has_point = true;
    } else {
      break;
    }
  }
  if (!number.digits.empty() && reader.PeekIsOneOf("EeDd")) ReadExponent(reader, number);
}

// The number and its type character, or nothing when anything but spaces is
// left over.
std::optional<WrittenNumber> ReadNumber(std::string_view line) {
  LineReader reader(line);
  WrittenNumber number;
  reader.SkipSpaces();
  if (reader.PeekIs('&')) {
    ReadBasedNumber(reader, number);
  } else {
    ReadDecimalNumber(reader, number);
  }
  reader.SkipSpaces();
  if (reader.PeekIsOneOf("%&!#")) number.type = reader.Take();
  reader.SkipSpaces();
  if (!reader.AtEnd()) return std::nullopt;
  return number;
}

// Whether a number written without point or exponent lies in -32768..32767.
bool WholeNumberFits16(const WrittenNumber& number) {
  const std::size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) return true;
  const std::string_view significant = std::string_view(number.digits).substr(first);
  if (significant.size() > 5) return false;
  int magnitude = 0;
  for (const char digit : significant) magnitude = magnitude * 10 + (digit - '0');
  return magnitude <= (number.negative ? 32768 : 32767);
}

bool MeetsTypeCondition(const WrittenNumber& number) {
  if (number.based || (number.type != '%' && number.type != '&')) return true;
  if (number.has_point || number.has_exponent) return false;
  return number.type == '&' || WholeNumberFits16(number);
}

bool IsDoublePrecision(const WrittenNumber& number, std::size_t significant_digits) {
  if (number.type == '#') return true;
  if (number.type == '!') return false;
  return number.d_exponent || significant_digits > kSingleDigits;
}

template <typename Real>
std::optional<double> ParseReal(std::string_view text) {
  Real value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<double>(value);
}

IntegerEntry Failure(std::string_view message) { return IntegerEntry{false, 0, message}; }
IntegerEntry Success(std::int16_t value) { return IntegerEntry{true, value, {}}; }

IntegerEntry BasedValue(const WrittenNumber& number) {
  if (number.based_value > 0xFFFFu) return Failure(message::kOverflow);
  const auto wide = static_cast<std::int32_t>(number.based_value);
  return Success(static_cast<std::int16_t>(wide >= 0x8000 ? wide - 0x10000 : wide));
}

IntegerEntry DecimalValue(const WrittenNumber& number) {
  const std::size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) return Success(0);
  std::string_view significant = std::string_view(number.digits).substr(first);
  const bool double_precision = IsDoublePrecision(number, significant.size());
  // The value is significant * 10^power, trailing zeros moved into the power.
  std::int64_t power = number.exponent - ClampedCount(number.fraction_digits);
  const std::size_t last = significant.find_last_not_of('0');
  power += ClampedCount(significant.size() - last - 1);
  significant = significant.substr(0, last + 1);
  const std::int64_t leading_power = power + ClampedCount(significant.size()) - 1;
  if (leading_power > kLargestPower) return Failure(message::kOverflow);
  if (leading_power < -kLargestPower) return Success(0);

  const std::string text = std::string(significant) + "e" + std::to_string(power);
  const std::optional<double> magnitude = double_precision ? ParseReal<double>(text) : ParseReal<float>(text);
  // Out of range: beyond the largest real, or below the smallest, which is 0.
  if (!magnitude) return leading_power > 0 ? Failure(message::kOverflow) : Success(0);
  const std::optional<std::int16_t> rounded = RoundToInteger16(number.negative ? -*magnitude : *magnitude);
  if (!rounded) return Failure(message::kOverflow);
  return Success(*rounded);
}

}  // namespace

std::optional<std::string> ConvertTextEntry(std::string_view line) {
  LineReader reader(line);
  reader.SkipSpaces();
  std::string_view rest = reader.Rest();
  if (reader.PeekIs(kQuote)) {
    rest.remove_prefix(1);
    const std::size_t closing = rest.find(kQuote);
    if (closing == std::string_view::npos) return std::string(rest);
    const std::string_view after = rest.substr(closing + 1);
    if (after.find_first_not_of(kSpace) != std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, closing));
  }
  const std::size_t comma = rest.find(',');
  if (comma != std::string_view::npos) return std::nullopt;
  const std::size_t last = rest.find_last_not_of(kSpace);
  return std::string(rest.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

IntegerEntry ConvertIntegerEntry(std::string_view line) {
  const std::optional<WrittenNumber> number = ReadNumber(line);
  if (!number) return Failure({});
  if (!MeetsTypeCondition(*number)) return Failure(message::kTypeMismatch);
  return number->based ? BasedValue(*number) : DecimalValue(*number);
}

}  // namespace vornak

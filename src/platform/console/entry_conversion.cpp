/*
 * Parses a typed line in one pass from left to right, without going back. LineReader holds the
 * position, the Read functions feed what they recognise into a WrittenNumber, and each stops at
 * the first character it cannot use. Nothing is reported at that point: ReadNumber refuses the
 * line at the end if anything but spaces is left, and only then is the value worked out.
 */
#include "platform/console/entry_conversion.h"

#include <algorithm>
#include <cstddef>

#include "platform/sound/numeric_conversions.h"
#include "platform/sound/written_number.h"

namespace vornak {
namespace {

constexpr char kSpace = ' ';
constexpr char kQuote = '"';

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A read position in the line.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() const { return position_ >= line_.size(); }
  // The code 0 given at the end is no decimal digit, so the digit loops stop there without a test
  // of their own.
  char Peek() const { return AtEnd() ? '\0' : line_[position_]; }
  bool PeekIs(char c) const { return !AtEnd() && line_[position_] == c; }
  bool PeekIsOneOf(std::string_view set) const {
    return !AtEnd() && set.find(line_[position_]) != std::string_view::npos;
  }
  // Does not check for the end: call it only after a peek has found a character.
  char Take() { return line_[position_++]; }
  void SkipSpaces() {
    while (PeekIs(kSpace)) ++position_;
  }
  std::string_view Rest() const { return line_.substr(std::min(position_, line_.size())); }

 private:
  std::string_view line_;
  std::size_t position_ = 0;
};

void ReadBasedNumber(LineReader& reader, WrittenNumber& number) {
  reader.Take();  // '&'
  // Octal holds for a lone & as well as for &O; only H changes the base.
  unsigned base = 8;
  if (reader.PeekIsOneOf("Hh")) {
    base = 16;
    reader.Take();
  } else if (reader.PeekIsOneOf("Oo")) {
    reader.Take();
  }
  number.StartBased(base);
  while (const std::optional<unsigned> digit = BasedDigit(static_cast<unsigned char>(reader.Peek()), base)) {
    reader.Take();
    number.AddBasedDigit(*digit);
  }
}

void ReadExponent(LineReader& reader, WrittenNumber& number) {
  // The letter is examined before it is taken, since D and E are told apart here.
  number.StartExponent(reader.PeekIsOneOf("Dd"));
  reader.Take();
  reader.SkipSpaces();
  if (reader.PeekIsOneOf("+-")) number.SetExponentNegative(reader.Take() == '-');
  // Spaces are skipped before every digit, so "1E 1 2" has the exponent 12.
  for (reader.SkipSpaces(); IsDecimalDigit(reader.Peek()); reader.SkipSpaces()) {
    number.AddExponentDigit(reader.Take());
  }
}

void ReadDecimalNumber(LineReader& reader, WrittenNumber& number) {
  if (reader.PeekIsOneOf("+-")) number.SetNegative(reader.Take() == '-');
  for (reader.SkipSpaces();; reader.SkipSpaces()) {
    if (IsDecimalDigit(reader.Peek())) {
      number.AddMantissaDigit(reader.Take());
    } else if (reader.PeekIs('.') && !number.hasPoint()) {
      reader.Take();
      number.AddPoint();
    } else {
      break;
    }
  }
  // Without a mantissa digit the letter is left unread, which makes the line a bad entry.
  if (number.hasMantissaDigit() && reader.PeekIsOneOf("EeDd")) ReadExponent(reader, number);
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
  if (reader.PeekIsOneOf("%&!#")) number.SetType(reader.Take());
  reader.SkipSpaces();
  if (!reader.AtEnd()) return std::nullopt;
  return number;
}

}  // namespace

std::optional<std::string> ConvertTextEntry(std::string_view line) {
  LineReader reader(line);
  reader.SkipSpaces();
  std::string_view rest = reader.Rest();
  if (reader.PeekIs(kQuote)) {
    rest.remove_prefix(1);
    const std::size_t closing = rest.find(kQuote);
    // With no closing quote the text keeps its trailing spaces, unlike an unquoted one.
    if (closing == std::string_view::npos) return std::string(rest);
    const std::string_view after = rest.substr(closing + 1);
    if (after.find_first_not_of(kSpace) != std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, closing));
  }
  const std::size_t comma = rest.find(',');
  // A comma anywhere in an unquoted text refuses the whole line: "a,b" in quotes is accepted, the
  // bare a,b is not.
  if (comma != std::string_view::npos) return std::nullopt;
  const std::size_t last = rest.find_last_not_of(kSpace);
  return std::string(rest.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

IntegerEntry ConvertIntegerEntry(std::string_view line) {
  const std::optional<WrittenNumber> number = ReadNumber(line);
  // A syntax error carries an empty failure text, which sets it apart from the type and overflow
  // failures passed on below.
  if (!number) return IntegerEntry{false, 0, {}};
  const NumberValue value = number->Value();
  return IntegerEntry{value.failure.empty(), value.value, value.failure};
}

}  // namespace vornak

// The number conversion of one field of the rower image file, fed one byte at
// a time so that a field of any length is converted in bounded memory.
//
// The field's text, as the field reader hands it over (its terminator and any
// byte 0 already removed):
// - Spaces, tabs and LFs before the number are skipped.
// - A decimal number: an optional sign, digits with at most one point (also
//   first or last), then an optional exponent: E or D in either case, an
//   optional sign, digits. Tabs and LFs anywhere inside it are skipped, so the
//   digits either side of one join up ("5\n6" is 56).
// - & and H (either case) and hex digits, & and O (either case) or & alone and
//   octal digits; nothing may stand between those digits. 0 to FFFF is taken
//   as 16-bit two's complement (&HFFFF is -1).
// - Right after the number, one type character: % (no point, no exponent, and
//   -32768 to 32767, else "Type mismatch"), & (no point, no exponent, else
//   "Type mismatch"), ! or # (no condition).
// - Anything after that is ignored; a text without digits is 0.
// - The value is rounded to the nearest whole number, a half to the even one.
//
// Decisions on what those rules leave open (the line input's integer entry
// decides them the same way):
// - An exponent counts only after a mantissa digit ("E5" is 0); E without
//   digits is the exponent 0 ("1E" is 1) but still an exponent for % and &.
// - & without digits is 0; hex or octal beyond FFFF is "Overflow".
// - Precision: ! reads the number as a single-precision real, # as a double;
//   without either, a D exponent or more than 7 significant digits make it a
//   double, else a single. It is rounded once to that precision, then to the
//   whole number. Beyond the largest real of that precision is "Overflow"; a
//   magnitude below the smallest one is 0.
// - The type condition is checked before the value ("65535%" is a type
//   mismatch, "65535" an overflow).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornak {

struct PictureNumber {
  std::int16_t value = 0;
  std::string_view failure;  // empty, message::kOverflow or message::kTypeMismatch
};

class PictureNumberScanner {
 public:
  // Takes the next byte of the field's text.
  void Add(std::uint8_t byte);
  // The value of the text added so far.
  PictureNumber Finish() const;
  // Starts a new field.
  void Reset() { *this = PictureNumberScanner(); }

 private:
  enum class State : std::uint8_t {
    kLeading,         // before the number
    kMantissa,        // after a sign, a digit or the point
    kExponentSign,    // right after E or D
    kExponentDigits,  // after the exponent's sign or a digit of it
    kBasedPrefix,     // right after &
    kBasedDigits,     // after &H, &O or an octal digit
    kDone,            // the rest is ignored
  };

  void AddDecimalDigit(std::uint8_t digit);
  void AddExponentDigit(std::uint8_t digit);
  bool TakeTypeCharacter(std::uint8_t byte);
  PictureNumber BasedValue() const;
  PictureNumber DecimalValue() const;
  bool WholeNumberFits16() const;

  State state_ = State::kLeading;
  bool negative_ = false;
  // The mantissa's digits from its first non-zero one, at most kKeptDigits of
  // them; a non-zero digit beyond those is kept as one more digit 1, which
  // rounds every precision the same way as the whole tail would.
  std::string kept_;
  bool dropped_non_zero_ = false;
  std::int64_t significant_digits_ = 0;  // all of them, saturating
  std::int64_t fraction_digits_ = 0;     // digits after the point, saturating
  bool any_digit_ = false;
  bool has_point_ = false;
  bool has_exponent_ = false;
  bool d_exponent_ = false;
  bool negative_exponent_ = false;
  std::int64_t exponent_ = 0;  // saturating
  bool based_ = false;
  unsigned base_ = 8;
  std::uint32_t based_value_ = 0;  // saturates just above 0xFFFF
  char type_ = '\0';
};

}  // namespace vornak

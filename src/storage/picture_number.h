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
//   octal digits; nothing may stand between those digits.
// - Right after the number, one type character: % & ! or #.
// - Anything after that is ignored; a text without digits is 0.
// - An exponent counts only after a mantissa digit ("E5" is 0); E without
//   digits is the exponent 0 ("1E" is 1) but still an exponent for % and &.
// The value, its precision and its failures follow the rules of every written
// number (platform/sound/written_number.h), as in the line input.
#pragma once

#include <cstdint>

#include "platform/sound/written_number.h"

namespace vornak {

using PictureNumber = NumberValue;

class PictureNumberScanner {
 public:
  // Takes the next byte of the field's text.
  void Add(std::uint8_t byte);
  // The value of the text added so far.
  PictureNumber Finish() const { return number_.Value(); }
  // Starts a new field.
  void Reset() { *this = PictureNumberScanner(); }

 private:
  // Where the reading stands in the field's text. What each byte does in
  // each state is the table kSteps, in picture_number.cpp.
  enum class State : std::uint8_t {
    kLeading,         // before the number
    kSign,            // after the sign: a digit or the point may follow
    kDigits,          // after a digit of the mantissa, before any point
    kPoint,           // after the point, before any digit
    kDigitsAndPoint,  // after a digit of the mantissa and the point
    kExponentSign,    // right after E or D
    kExponentDigits,  // after the exponent's sign or a digit of it
    kBasedPrefix,     // right after &
    kOctalDigits,     // after &O or an octal digit
    kHexDigits,       // after &H
    kDone,            // the rest is ignored
  };
  struct Steps;
  static const Steps kSteps;

  State state_ = State::kLeading;
  WrittenNumber number_;
};

}  // namespace vornak

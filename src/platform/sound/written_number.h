// A number as it is written, in a typed line or in a field of the picture
// file, and the 16-bit integer it stands for. The two readers decide which
// characters make up the number and feed them here one by one; the value is
// formed in one place, by one set of rules:
// - A decimal number: a sign, mantissa digits with at most one point, and an
//   exponent of E or D with its own sign and digits. Leading zeros do not
//   count as significant digits.
// - A based number: & with H (base 16), O or nothing (base 8), then digits.
//   0 to FFFF is taken as 16-bit two's complement (&HFFFF is -1); beyond is
//   "Overflow"; & without digits is 0.
// - A type character: % (no point, no exponent, and -32768 to 32767, else
//   "Type mismatch"), & (no point, no exponent, else "Type mismatch"), ! or #
//   (no condition). A based number ignores it. The type is checked before the
//   value ("65535%" is a type mismatch, "65535" an overflow).
// - Precision: ! reads the number as a single-precision real, # as a double;
//   without either, a D exponent or more than 7 significant digits make it a
//   double, else a single. It is rounded once to that precision, then to the
//   nearest whole number, a half to the even one: "3.4999999" gives 3 but
//   "3.4999999!" gives 4. Beyond the largest real of that precision, or
//   beyond 16 bits, is "Overflow"; a magnitude below the smallest real is 0.
// - No digits at all: 0.
// Memory stays bounded however long the number: at most kKeptDigits digits are
// kept, and a non-zero digit beyond them as one more digit 1, which rounds
// every precision the same way as the whole tail would; counts saturate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornak {

struct NumberValue {
  std::int16_t value = 0;
  std::string_view failure;  // empty, message::kOverflow or message::kTypeMismatch
};

class WrittenNumber {
 public:
  void SetNegative(bool negative) { negative_ = negative; }
  void AddMantissaDigit(char digit);  // '0' to '9'
  void AddPoint() { hasPoint_ = true; }
  // An exponent letter: D makes the number a double.
  void StartExponent(bool dLetter);
  void SetExponentNegative(bool negative) { negativeExponent_ = negative; }
  void AddExponentDigit(char digit);  // '0' to '9'
  void StartBased(unsigned base);     // 8 or 16
  void AddBasedDigit(unsigned digit);
  void SetType(char type) { typeCharacter_ = type; }  // '%', '&', '!' or '#'

  bool hasPoint() const { return hasPoint_; }
  bool hasMantissaDigit() const { return hasMantissaDigit_; }
  bool based() const { return based_; }

  NumberValue Value() const;

 private:
  bool WholeNumberFits16() const;
  NumberValue BasedValue() const;
  NumberValue DecimalValue() const;

  bool negative_ = false;
  std::string keptDigits_;              // the mantissa's digits from its first non-zero one
  bool droppedNonZeroDigit_ = false;    // a non-zero digit beyond the kept ones
  std::int64_t significantDigits_ = 0;  // all of them, saturating
  std::int64_t fractionDigits_ = 0;     // digits after the point, saturating
  bool hasMantissaDigit_ = false;       // any digit, a leading zero too
  bool hasPoint_ = false;
  bool hasExponent_ = false;
  bool exponentLetterD_ = false;
  bool negativeExponent_ = false;
  std::int64_t exponentMagnitude_ = 0;  // saturating
  bool based_ = false;
  unsigned base_ = 8;
  std::uint32_t basedValue_ = 0;  // saturates just above 0xFFFF
  char typeCharacter_ = '\0';     // none yet, or '%', '&', '!' or '#'
};

}  // namespace vornak

/*
 * Converts between 16-bit integers and reals and reads single digits. A value that does not fit
 * comes back empty, except from RoundToInteger, which ends the program instead. Rounding is built
 * on floor, so the FPU's rounding mode does not affect it.
 */
#include "platform/sound/numeric_conversions.h"

#include <cmath>

#include "platform/program_end.h"

namespace vornak {

float IntegerToReal(std::int16_t value) { return static_cast<float>(value); }

std::optional<std::int16_t> RoundToInteger16(double value) {
  // -32768.5 rounds to the even -32768 and is kept; 32767.5 rounds to 32768.
  // The negated form also turns a NaN away.
  if (!(value >= -32768.5 && value < 32767.5)) return std::nullopt;
  const double below = std::floor(value);
  const double fraction = value - below;  // exact at these magnitudes
  double nearest = below;
  if (fraction > 0.5) {
    nearest = below + 1.0;
  } else if (fraction == 0.5) {
    // fmod keeps the sign of its first argument, hence the test against 0: for -2.5, below is -3,
    // fmod gives -1 and the result is -2.
    nearest = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  }
  return static_cast<std::int16_t>(nearest);
}

std::int16_t RoundToInteger(double value) {
  const std::optional<std::int16_t> rounded = RoundToInteger16(value);
  if (!rounded) Fail(message::kOverflow);
  return *rounded;
}

double FloorReal(double value) { return std::floor(value); }

std::optional<unsigned> BasedDigit(unsigned char c, unsigned base) {
  unsigned digit = 0;
  if (c >= '0' && c <= '9') {
    digit = static_cast<unsigned>(c - '0');
  } else if (c >= 'A' && c <= 'F') {
    digit = static_cast<unsigned>(c - 'A') + 10;
  } else if (c >= 'a' && c <= 'f') {
    digit = static_cast<unsigned>(c - 'a') + 10;
  } else {
    return std::nullopt;
  }
  // Letters are decoded whatever the base, so this test is what turns away '8' or 'A' in base 8.
  if (digit >= base) return std::nullopt;
  return digit;
}

}  // namespace vornak

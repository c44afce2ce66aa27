#include "platform/sound/internal/tone_arguments.h"

#include <algorithm>
#include <cmath>

#include "platform/program_end.h"

namespace vornak {
namespace {

constexpr double kMaxField = 65535.0;
// n = length x 22, and a tone lasts about 1.5 n periods: 33 to the tone tick.
constexpr double kLengthScale = 22.0;
constexpr std::int32_t kDividend = 1193180;  // not the clock's 1193182
constexpr std::int16_t kLowestFrequency = 37;
constexpr std::uint16_t kDivisorOfZero = 18;

// The nearest whole number, an exact half to the even neighbour: the FPU's
// default rounding.
double RoundHalfEven(double value) { return std::nearbyint(value); }

}  // namespace

std::uint16_t TonePeriods(double length) {
  if (!(RoundHalfEven(length) <= kMaxField)) Fail(message::kIllegalFunctionCall);
  const double n = std::min(RoundHalfEven(length * kLengthScale), kMaxField);
  const double periods = std::min(n + std::floor(n / 2.0), kMaxField);
  return static_cast<std::uint16_t>(periods);
}

std::uint16_t ToneDivisor(std::int16_t frequency) {
  if (frequency == 0) return kDivisorOfZero;
  if (frequency < kLowestFrequency) Fail(message::kIllegalFunctionCall);
  return static_cast<std::uint16_t>(kDividend / frequency);
}

}  // namespace vornak

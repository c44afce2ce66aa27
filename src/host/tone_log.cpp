/*
 * Cuts scheduled tones at a stop and writes a tone as text, dividing timer cycles by kTimerHz to
 * get seconds.
 */
#include "host/tone_log.h"

#include <algorithm>
#include <cstdio>

namespace vornak {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

void CutTones(std::vector<ScheduledTone>& tones, TimerCycles at) {
  // With a stop at 100, a tone from 100 is erased and one from 50 to 150 ends at 100.
  std::erase_if(tones, [at](const ScheduledTone& tone) { return tone.start >= at; });
  for (ScheduledTone& tone : tones) tone.end = std::min(tone.end, at);
}

std::string ToneLogLine(const ScheduledTone& tone) {
  return Fixed(static_cast<double>(tone.start) / kTimerHz, 6) + " " + Fixed(static_cast<double>(tone.end) / kTimerHz, 6) +
         " " + Fixed(static_cast<double>(kTimerHz) / tone.divisor, 2) + "\n";
}

}  // namespace vornak

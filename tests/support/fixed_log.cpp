/*
 * Builds the same log and pulse readings at each call, with no clock or random source, so that
 * output made from them can be compared with stored text. Each entry starts from the level and
 * tension the one before it left.
 */
#include "support/fixed_log.h"

namespace vornak::test {

std::vector<LogEntry> FixedLog() {
  std::vector<LogEntry> entries;
  const int pulses[] = {176, 168, 164, 150, 140, 128, 144, 120, 136, 152, 132, 116, 140, 148, 124, 108, 136, 140};
  std::int16_t level = 6, tension = 2;
  for (int i = 0; i < 18; ++i) {
    LogEntry e;
    // Eighteen entries keep the day within July (1 to 18) and the minute below 60 (30 to 47).
    e.start = {1990, 7, 1 + i, 18, 30 + i, 5, 120};
    e.name = "Anna Berg";
    e.age = 41;
    e.level = level;
    e.tension = tension;
    e.rate = 20;
    // Level 6 gives 3 repetitions of 3.5 minutes, level 7 gives 2 of 7 minutes.
    e.repetitions = level <= 3 ? 5 : level <= 5 ? 4 : level == 6 ? 3 : level <= 8 ? 2 : 1;
    e.workMinutes =
        level >= 7 ? 7.0f + 3.0f * static_cast<float>(level - 7) : 1.0f + 0.5f * static_cast<float>(level - 1);
    e.restMinutes = level >= 9 ? 0 : 1;
    e.pulseBpm = static_cast<std::int16_t>(pulses[i]);
    e.beats15 = static_cast<std::int16_t>(pulses[i] / 4);
    e.zoneLower = 126;
    e.zoneUpper = 162;
    // The third workout, at 164, moves the level from 6 to 5; the fourth, eighth, twelfth and
    // sixteenth each raise it by one, so the log ends at 9.
    e.move = pulses[i] < 106 || (i % 4 == 3) ? LevelMove::kUp
             : pulses[i] > 162 && i == 2     ? LevelMove::kDown
                                             : LevelMove::kSame;
    if (e.move == LevelMove::kUp) {
      if (level < 10) {
        ++level;
      } else {
        level = 1;
        ++tension;
      }
    } else if (e.move == LevelMove::kDown) {
      --level;
    }
    e.levelAfter = level;
    e.tensionAfter = tension;
    // Only whole minutes of work count here: level 6 gives 60*3*3 + 60*2*1 + 37 = 697 seconds.
    e.lengthSeconds =
        60 * e.repetitions * static_cast<int>(e.workMinutes) + 60 * (e.repetitions - 1) * e.restMinutes + 37;
    entries.push_back(e);
  }
  return entries;
}

HeartRateSeconds FixedHeartRates() {
  // Five seconds at the start of the first repetition, six across its end
  // into the rest, none in the middle (the strap off the skin), and one
  // reading above what a TCX file takes.
  HeartRateSeconds rates;
  for (std::int32_t second = 0; second < 5; ++second) rates[second] = static_cast<std::int16_t>(96 + 4 * second);
  // Seconds 200 to 205 read 146, 145, 144, 150, 149, 148.
  for (std::int32_t second = 200; second < 206; ++second) rates[second] = static_cast<std::int16_t>(150 - second % 7);
  rates[400] = 131;
  rates[401] = 300;
  return rates;
}

}  // namespace vornak::test

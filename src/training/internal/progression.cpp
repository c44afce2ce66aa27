/*
 * Moves level and tension by the last three pulse rates measured against the zone of the user's
 * age. ApplyProgression puts the new rate in front, tests for a step up, then for a step down; a
 * step also resets the history, so old readings cannot cause a second one.
 */
#include "training/internal/progression.h"

#include "platform/program_end.h"

namespace vornak {
namespace {

// The result of 16-bit integer arithmetic, or "Overflow" when it does not fit.
std::int16_t Int16OrOverflow(int value) {
  if (value < INT16_MIN || value > INT16_MAX) Fail(message::kOverflow);
  return static_cast<std::int16_t>(value);
}

bool StepUpHolds(const PulseHistory& history, std::int16_t lower) {
  const auto& r = history.rates;
  const bool threeLow = r[0] < lower && r[1] < lower && r[2] < lower;
  // With a lower bound of 140, two readings below 130 are enough, or the newest alone below 120.
  const bool twoVeryLow = r[0] < lower - 10 && r[1] < lower - 10;
  const bool oneFarTooLow = r[0] < lower - 20;
  return threeLow || twoVeryLow || oneFarTooLow;
}

bool StepDownHolds(const PulseHistory& history, std::int16_t upper) {
  const auto& r = history.rates;
  return upper < r[0] && upper < r[1] && upper < r[2];
}

void StepUp(TrainerRecord& record) {
  if (record.level < 10) {
    record.level = Int16OrOverflow(record.level + 1);
  } else {
    record.level = 1;
    record.tension = Int16OrOverflow(record.tension + 1);
  }
}

// At level 1 with tension 1 or less there is nothing lower, and the record stays as it is.
void StepDown(TrainerRecord& record) {
  if (record.level > 1) {
    record.level = Int16OrOverflow(record.level - 1);
  } else if (record.tension > 1) {
    record.level = 10;
    record.tension = Int16OrOverflow(record.tension - 1);
  }
}

}  // namespace

void ApplyProgression(const TrainingTables& tables, TrainerRecord& record, std::int16_t beats15) {
  // Checked before the history changes; 8191 beats is the most that fits, as 8192 * 4 = 32768.
  const std::int16_t rate = Int16OrOverflow(beats15 * 4);
  PulseHistory& history = record.pulse;
  history.rates = {rate, history.rates[0], history.rates[1]};
  std::int16_t lower = 0;
  std::int16_t upper = 0;
  LookUpZone(tables, record.age, lower, upper);
  if (StepUpHolds(history, lower)) {
    // Filling with the upper value also makes the step-down test below fail, since it needs
    // readings strictly above it.
    history.rates.fill(upper);
    StepUp(record);
  }
  if (StepDownHolds(history, upper)) {
    history.rates.fill(upper);
    StepDown(record);
  }
}

void ResetPulseHistory(const TrainingTables& tables, TrainerRecord& record) {
  std::int16_t lower = 0;
  std::int16_t upper = 0;
  LookUpZone(tables, record.age, lower, upper);
  record.pulse.rates.fill(upper);
}

}  // namespace vornak

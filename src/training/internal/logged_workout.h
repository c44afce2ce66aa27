// A finished workout as the workout log keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "logbook/log_entry.h"
#include "platform/pc.h"
#include "storage/trainer_record.h"
#include "training/internal/program_state.h"

namespace vornak {

// The PC clock's readings around the rowing itself, and the host's (the
// strap's readings are on the host's clock).
struct RowingTimes {
  TimerCycles start = 0;  // as RunWorkout began
  TimerCycles end = 0;    // as it returned
  Nanoseconds hostStart{0};
  Nanoseconds hostEnd{0};
};

// The strap's rate at each whole second of the rowing, from its start: none
// for a second without one.
std::vector<std::optional<std::int16_t>> HeartRateEachSecond(HeartRateSource& heartRate, const RowingTimes& times);

// The log's line for the workout just finished: `before` is the profile as
// the workout began, state.record as the progression and the date left it.
// The start is the PC's local time with `utcOffsetMinutes`; the heart rates
// come from `heartRates` (HeartRateEachSecond; empty without a strap).
LogEntry LoggedWorkout(const Pc& pc, const ProgramState& state, const TrainerRecord& before, const RowingTimes& times,
                       int utcOffsetMinutes, const std::vector<std::optional<std::int16_t>>& heartRates);

}  // namespace vornak

// A finished workout as the workout log keeps it.
#pragma once

#include <cstdint>

#include "logbook/log_entry.h"
#include "platform/pc.h"
#include "storage/trainer_record.h"
#include "training/internal/program_state.h"

namespace vornak {

// The PC clock's readings around the rowing itself.
struct RowingTimes {
  TimerCycles start = 0;  // as RunWorkout began
  TimerCycles end = 0;    // as it returned
};

// The log's line for the workout just finished: `before` is the profile as
// the workout began, state.record as the progression and the date left it.
// The start is the PC's local time with `utcOffsetMinutes`.
LogEntry LoggedWorkout(const Pc& pc, const ProgramState& state, const TrainerRecord& before, const RowingTimes& times,
                       int utcOffsetMinutes);

}  // namespace vornak

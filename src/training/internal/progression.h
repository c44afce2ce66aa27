// How the training level and the machine tension move with the pulse.
#pragma once

#include <cstdint>

#include "storage/trainer_record.h"
#include "training/internal/training_tables.h"

namespace vornak {

// After a pulse check of `beats15` beats in 15 seconds: the rate goes into
// the pulse history, and three low readings, two very low ones or one far
// too low one move the level up (past 10 back to 1 with more tension);
// three readings above the zone move it down (below 1 back to 10 with less
// tension, while the tension allows). A move sets the history to the zone's
// upper value.
void ApplyProgression(const TrainingTables& tables, TrainerRecord& record, std::int16_t beats15);

// All three pulse entries become the upper value of the age's zone.
void ResetPulseHistory(const TrainingTables& tables, TrainerRecord& record);

}  // namespace vornak

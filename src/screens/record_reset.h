// Clearing the profile: a warning, a confirmation, and on "Y" a new profile
// from a typed name and age, dated today.
#pragma once

#include "platform/pc.h"
#include "storage/trainer_record.h"

namespace vornak {

void ResetRecord(Pc& pc, TrainerRecord& record);

}  // namespace vornak

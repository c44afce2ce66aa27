// The parameter editor: name, age, tension, rate and level, one screen each,
// in the text window below the course strip.
#pragma once

#include "platform/pc.h"
#include "storage/trainer_record.h"

namespace vornak {

// Every field keeps its value for an answer outside its range (and for the
// empty answer).
void EditParameters(Pc& pc, TrainerRecord& record);

}  // namespace vornak

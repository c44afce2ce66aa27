/*
 * Rounds the frequency to an integer before handing the tone to the queue.
 */
#include "training/internal/play_tone.h"

#include "platform/sound/numeric_conversions.h"
#include "platform/sound/tone_queue.h"

namespace vornak {

void PlayTone(Pc& pc, double frequency, double length) { QueueTone(pc, RoundToInteger(frequency), length); }

}  // namespace vornak

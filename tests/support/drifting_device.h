// A sound device whose clock runs fast or slow against the host's clock,
// playing a SpeakerStream the way SDL's audio thread does: one buffer of 512
// frames per callback, each callback a fixed pattern of 0 to 3 ms late, the
// tones handed over as they fall due. It measures what the listener hears.
#pragma once

#include <vector>

#include "host/speaker_schedule.h"

namespace vornak::test {

struct DriftFigures {
  // The largest change between two successive samples, anywhere: inside a
  // tone only the wave's own band-limited edges should make it.
  double largestStep = 0;
  // The same for the tones rendered on an exact clock: what the edges make.
  double edgeStep = 0;
  // How far, in samples of the host's clock, an edge of a tone's wave falls
  // from half a period after the edge before it; a skipped or repeated
  // sample shows here whole.
  double largestEdgeShift_samples = 0;
  // The last tone's onset, from where the stream's constant delay puts it
  // to where the device plays it.
  double onsetError_ms = 0;
};

// The tones of a workout over `seconds`: the countdown's double beeps, then
// repetitions of half strokes (200 Hz and 100 Hz, 0.283 s, every 2 s) with
// rests of short beats between.
std::vector<ScheduledTone> WorkoutTones(double seconds);

// Plays `tones` for `seconds` on a device `ppm` parts per million fast
// (negative: slow).
DriftFigures PlayOnDriftingDevice(const std::vector<ScheduledTone>& tones, double ppm, double seconds);

}  // namespace vornak::test

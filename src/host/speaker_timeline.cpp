/*
 * Keeps one voice's tones in a ring, in time order and without overlap, since Add cuts at the new
 * start before it appends. Add and Cut keep the remembered end and phase in step with the newest
 * tone. ForgetEndedBy leaves them alone, so a later tone can still join on.
 */
#include "host/speaker_timeline.h"

#include <cmath>

namespace vornak {
namespace {

double PhaseAtEnd(const TimelineTone& entry) {
  const auto length = static_cast<double>(entry.tone.end - entry.tone.start);
  // Divisor 1000, start phase 0.25 and 2500 cycles give 2.75 periods, so phase 0.75.
  const double phase = entry.startPhase + length / static_cast<double>(PeriodCycles(entry.tone.divisor));
  return phase - std::floor(phase);
}

}  // namespace

void SpeakerTimeline::Add(const ScheduledTone& tone) {
  Cut(tone.start);
  if (tone.end <= tone.start) return;
  // Cut has already moved lastEnd_ to tone.start if a tone was sounding then, so an interrupting
  // tone also carries the phase on.
  const double phase = tone.start == lastEnd_ ? lastEndPhase_ : 0.0;
  if (count_ == kCapacity) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  ++count_;
  Last() = TimelineTone{tone, phase};
  RememberEndOf(Last());
}

void SpeakerTimeline::Cut(TimerCycles at) {
  while (count_ > 0 && Last().tone.start >= at) --count_;
  if (count_ > 0 && Last().tone.end > at) {
    Last().tone.end = at;
    RememberEndOf(Last());
  } else if (count_ > 0) {
    RememberEndOf(Last());
  } else if (lastEnd_ > at) {
    lastEnd_ = -1;  // what ended there is gone; nothing to join on
  }
}

void SpeakerTimeline::ForgetEndedBy(TimerCycles at) {
  while (count_ > 0 && (*this)[0].tone.end <= at) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
}

void SpeakerTimeline::RememberEndOf(const TimelineTone& tone) {
  lastEnd_ = tone.tone.end;
  lastEndPhase_ = PhaseAtEnd(tone);
}

}  // namespace vornak

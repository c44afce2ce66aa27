// The tones one voice of the speaker plays, in time order, each with the
// phase its square wave starts in. The audio side keeps one per voice and
// the renderer reads it; it holds a fixed number of tones and never
// allocates, so the audio callback may change it.
#pragma once

#include <array>
#include <cstddef>

#include "host/speaker_schedule.h"

namespace vornak {

struct TimelineTone {
  ScheduledTone tone;
  // In periods, 0 <= startPhase < 1. The wave is high for the first half of
  // each period and low for the second.
  double startPhase = 0.0;
};

// The period of the wave in timer cycles: the PC timer counts a divisor of 0
// as 65536.
inline std::int64_t PeriodCycles(std::uint16_t divisor) { return divisor == 0 ? 65536 : divisor; }

class SpeakerTimeline {
 public:
  // Far more than the tone service ever has admitted and not yet finished
  // (about three); on overflow the oldest tone is forgotten.
  static constexpr std::size_t kCapacity = 64;

  // Appends `tone` (start < end), first cutting whatever sounds at or after
  // its start. A tone that begins exactly where the previous one ended goes
  // on in that tone's phase, so the wave runs on without a click.
  void Add(const ScheduledTone& tone);

  // Cuts every tone at `at`: later tones go, a tone sounding then ends then.
  void Cut(TimerCycles at);

  // Forgets the tones that ended at or before `at`.
  void ForgetEndedBy(TimerCycles at);

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Oldest first.
  const TimelineTone& operator[](std::size_t index) const { return tones_[(first_ + index) % kCapacity]; }

 private:
  TimelineTone& Last() { return tones_[(first_ + count_ - 1) % kCapacity]; }
  void RememberEndOf(const TimelineTone& tone);

  std::array<TimelineTone, kCapacity> tones_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  // Where the latest tone ended and in which phase, kept after the tone
  // itself is forgotten, so that a tone arriving late still joins on.
  TimerCycles lastEnd_ = -1;
  double lastEndPhase_ = 0.0;
};

}  // namespace vornak

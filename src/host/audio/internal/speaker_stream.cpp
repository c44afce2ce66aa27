#include "host/audio/internal/speaker_stream.h"

namespace vornak {
namespace {

// Tones that ended this long before the stream's position are forgotten; the
// stream never steps back this far.
constexpr std::int64_t kForgetAfterSamples = StreamClock::kResyncSamples;

bool SoundsAt(const SpeakerTimeline& voice, TimerCycles at) {
  for (std::size_t i = 0; i < voice.size(); ++i) {
    const ScheduledTone& tone = voice[i].tone;
    if (tone.start <= at && at < tone.end && !IsInaudible(tone.divisor)) return true;
  }
  return false;
}

}  // namespace

void SpeakerStream::Fill(std::int64_t nowSample, std::span<float> out) {
  clock_.Follow(nowSample);
  if (clock_.jumpWanted()) {
    DropPassedTones();
    const TimerCycles here = CycleAtSample(std::max<std::int64_t>(clock_.stretch().first.whole, 0));
    if (!SoundsAt(score_.tones, here) && !SoundsAt(score_.bells, here)) clock_.Jump();
  }
  last_ = clock_.stretch();
  RenderSpeaker(score_, last_, out, filter_);
  clock_.Advance(static_cast<std::int64_t>(out.size()));
  const std::int64_t forgetBefore = last_.first.whole - kForgetAfterSamples;
  if (forgetBefore > 0) {
    score_.tones.ForgetEndedBy(CycleAtSample(forgetBefore));
    score_.bells.ForgetEndedBy(CycleAtSample(forgetBefore));
  }
}

// Where the stream should stand is the sample of the host's clock less the
// lag; every tone that ended before it fell due while the stream stood still.
void SpeakerStream::DropPassedTones() {
  StreamClock wanted = clock_;
  wanted.Jump();
  const std::int64_t target = wanted.stretch().first.whole;
  if (target <= 0) return;
  score_.tones.ForgetEndedBy(CycleAtSample(target));
  score_.bells.ForgetEndedBy(CycleAtSample(target));
}

}  // namespace vornak

/*
 * Renders each tone as its own buffer while making successive buffers of one voice sound
 * continuous. Tone and Bell share Render but pass separate voices, so each keeps its own score,
 * last end and filter state.
 */
#include "host/web/web_sound.h"

#include <algorithm>
#include <span>

namespace vornak {

SoundBuffer WebSpeaker::Render(const ScheduledTone& tone, Voice& voice) {
  voice.score.tones.Add(tone);
  SoundBuffer buffer;
  buffer.firstSample = SampleAtCycle(tone.start);
  SpeakerFilterState state;
  // Inside the last tail: the wave and the filters go on from that tone.
  if (voice.lastEnd >= 0 && buffer.firstSample >= voice.lastEnd && buffer.firstSample - voice.lastEnd < kTailSamples) {
    // Starting back at the last end also covers the gap: a tone 5 ms after it gets a buffer
    // beginning 5 ms early.
    buffer.firstSample = voice.lastEnd;
    state = voice.stateAtLastEnd;
  }
  const std::int64_t end = std::max(SampleAtCycle(tone.end), buffer.firstSample);
  buffer.samples.resize(static_cast<std::size_t>(end - buffer.firstSample + kTailSamples));
  const std::span<float> all(buffer.samples);
  const std::size_t toneSamples = static_cast<std::size_t>(end - buffer.firstSample);
  RenderSpeaker(voice.score, buffer.firstSample, all.first(toneSamples), state);
  voice.lastEnd = end;
  // Saved before the tail is rendered, since a following tone resumes from here.
  voice.stateAtLastEnd = state;
  RenderSpeaker(voice.score, end, all.subspan(toneSamples), state);
  voice.score.tones.ForgetEndedBy(tone.start);
  return buffer;
}

SoundBuffer WebSpeaker::Tone(const ScheduledTone& tone) { return Render(tone, tones_); }

SoundBuffer WebSpeaker::Bell(TimerCycles at) {
  SoundBuffer buffer = Render(BellAt(at), bells_);
  buffer.bell = true;
  return buffer;
}

std::int64_t WebSpeaker::Stop(TimerCycles at) {
  tones_.score.tones.Cut(at);
  const std::int64_t sample = SampleAtCycle(at);
  // The saved state belongs to a point after the cut, so the next tone starts with fresh filters.
  if (tones_.lastEnd > sample) tones_.lastEnd = -1;
  return sample;
}

}  // namespace vornak

// The speaker of the web page: each tone rendered by the native renderer
// (host/speaker_render.h) into a buffer of samples that the page's WebAudio
// starts at the tone's own instant on the audio clock. A buffer runs on a
// little past its tone, so that the filters die away as they do on a sound
// device; a tone that starts before that tail is over continues the wave
// and the filters from where the last tone ended, and the page cuts the
// earlier buffer there. The bell is a voice of its own, with buffers of its
// own, mixed by the page. Pure: the page only plays what this gives.
#pragma once

#include <cstdint>
#include <vector>

#include "host/speaker_render.h"

namespace vornak {

// What the page is to play: `samples` at kSampleHz from the program's sample
// `firstSample` (sample n at n / kSampleHz s after the clock's zero). Any
// buffer of the same voice still playing at firstSample ends there.
struct SoundBuffer {
  bool bell = false;  // the voice
  std::int64_t firstSample = 0;
  std::vector<float> samples;
};

class WebSpeaker {
 public:
  // The tail after each tone in which the filters die away: 20 ms.
  static constexpr std::int64_t kTailSamples = kSampleHz / 50;

  // A tone admitted by the tone service, or the bell (its own voice).
  SoundBuffer Tone(const ScheduledTone& tone);
  SoundBuffer Bell(TimerCycles at);
  // The tone service's stop: the sample from which nothing of the tones
  // sounds (the page cuts its buffers there).
  std::int64_t Stop(TimerCycles at);

 private:
  struct Voice {
    SpeakerScore score;  // its tones in score.tones
    // Where the last buffer's tone ended and the filters' state there;
    // none (-1) before the first.
    std::int64_t lastEnd = -1;
    SpeakerFilterState stateAtLastEnd;
  };
  static SoundBuffer Render(const ScheduledTone& tone, Voice& voice);

  Voice tones_;
  Voice bells_;
};

}  // namespace vornak

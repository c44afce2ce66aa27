// The speaker on a sound device's stream: the score, the stream's place on
// the program's timer axis (StreamClock) and the filters, turned into one
// buffer after another. Pure: the audio callback calls Fill with the host
// clock's reading, the tests with a simulated device.
//
// A jump of the stream (after a stall or a suspend) is made only where no
// tone sounds, so no wave is broken off or resumed in the middle. Tones whose
// end has passed by where the stream should stand are dropped first: what
// fell due while the device stood still is never played late, and a tone
// that was sounding plays on (late) only until its end falls due.
#pragma once

#include <cstdint>
#include <span>

#include "host/speaker_render.h"
#include "host/audio/internal/stream_clock.h"

namespace vornak {

class SpeakerStream {
 public:
  // `lag_samples`: the delay from the host's clock to the stream (StreamClock).
  explicit SpeakerStream(std::int64_t lag_samples) : clock_(lag_samples) {}

  // The tones and bells to play; the caller adds and cuts them between fills.
  SpeakerScore& score() { return score_; }

  // Renders the device's next buffer, which it plays right after the one
  // before. `nowSample`: the program's sample at the host clock's reading now.
  void Fill(std::int64_t nowSample, std::span<float> out);

  // The device stood still (it rested with nothing to play) and plays again
  // from the next Fill on (StreamClock::Restart).
  void Restart() { clock_.Restart(); }

  // Where the last buffer lay on the program's axis.
  StreamStretch lastStretch() const { return last_; }

 private:
  void DropPassedTones();

  SpeakerScore score_;
  SpeakerFilterState filter_;
  StreamClock clock_;
  StreamStretch last_;
};

}  // namespace vornak

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "host/audio/sdl_speaker_output.h"

namespace vornak {
namespace {

// Chooses SDL's audio driver for one test and puts the environment back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = getenv("SDL_AUDIODRIVER")) saved_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (saved_) {
      setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> saved_;
};

// No usable driver, as on a machine without sound: no output, a reason, and
// the program carries on.
TEST(SpeakerOutput, WithoutASoundDeviceThereIsNone) {
  const AudioDriver driver("no-such-driver");
  std::string why;
  EXPECT_EQ(OpenSdlSpeakerOutput({}, why), nullptr);
  EXPECT_FALSE(why.empty());
}

// SDL's dummy driver takes the stream and plays it nowhere: the output opens,
// takes tones, stops and bells without waiting, and closes; twice, since the
// host's SDL use is counted and given back.
TEST(SpeakerOutput, PlaysIntoADriverWithoutSound) {
  const AudioDriver driver("dummy");
  for (int round = 0; round < 2; ++round) {
    std::string why;
    std::unique_ptr<SpeakerOutput> output = OpenSdlSpeakerOutput({}, why);
    ASSERT_NE(output, nullptr) << why;
    for (TimerCycles start = 0; start < 1000 * 2048; start += 2048) output->Sound({start, start + 2048, 1193});
    output->Stop(500 * 2048);
    output->Bell();
  }
}

}  // namespace
}  // namespace vornak

// The web page's speaker: its buffers hold the native renderer's samples.
#include "host/web/web_sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornak {
namespace {

constexpr std::uint16_t kDivisor = 1193;  // 1000 Hz

// Renders all the tones in one pass from a fresh filter state, as the reference for the speaker's
// separate buffers.
std::vector<float> Native(const std::vector<ScheduledTone>& tones, std::int64_t first, std::size_t count) {
  SpeakerScore score;
  for (const ScheduledTone& tone : tones) score.tones.Add(tone);
  std::vector<float> samples(count);
  SpeakerFilterState state;
  RenderSpeaker(score, first, samples, state);
  return samples;
}

TEST(WebSpeaker, AToneIsTheNativeSamplesWithTheirTail) {
  WebSpeaker speaker;
  const ScheduledTone tone{kTimerHz, kTimerHz + kTimerHz / 10, kDivisor};
  const SoundBuffer buffer = speaker.Tone(tone);
  // The tone starts kTimerHz cycles in, which is one second, so its first sample is number
  // kSampleHz.
  EXPECT_EQ(buffer.firstSample, kSampleHz);
  ASSERT_EQ(buffer.samples.size(),
            static_cast<std::size_t>(SampleAtCycle(tone.end) - SampleAtCycle(tone.start) + WebSpeaker::kTailSamples));
  EXPECT_EQ(buffer.samples, Native({tone}, buffer.firstSample, buffer.samples.size()));
}

TEST(WebSpeaker, AToneInTheLastTailGoesOnFromItsEnd) {
  WebSpeaker speaker;
  const ScheduledTone first{0, kTimerHz / 10, kDivisor};
  // Starts a millisecond after the first tone's end, while its tail still runs.
  const ScheduledTone second{kTimerHz / 10 + kTimerHz / 1000, kTimerHz / 5, kDivisor};
  const SoundBuffer a = speaker.Tone(first);
  const SoundBuffer b = speaker.Tone(second);
  EXPECT_EQ(b.firstSample, SampleAtCycle(first.end));
  // Cut where the second begins, the two buffers are the native stream.
  std::vector<float> joined(a.samples.begin(), a.samples.begin() + b.firstSample);
  // The first buffer starts at sample 0, so the second's absolute start also serves as an offset
  // into it. From there the second buffer replaces the first one's tail and must carry on its
  // filter state.
  joined.insert(joined.end(), b.samples.begin(), b.samples.end());
  EXPECT_EQ(joined, Native({first, second}, 0, joined.size()));
}

TEST(WebSpeaker, ALaterToneStartsAfresh) {
  WebSpeaker speaker;
  speaker.Tone({0, kTimerHz / 10, kDivisor});
  const ScheduledTone later{kTimerHz, kTimerHz + kTimerHz / 10, kDivisor};
  // The earlier tone ended at a tenth of a second and this one starts at a full second, past the
  // tail, so the buffer begins with the tone itself.
  EXPECT_EQ(speaker.Tone(later).firstSample, kSampleHz);
}

TEST(WebSpeaker, TheBellIsAVoiceOfItsOwn) {
  WebSpeaker speaker;
  speaker.Tone({0, kTimerHz, kDivisor});
  const SoundBuffer bell = speaker.Bell(kTimerHz / 2);
  EXPECT_TRUE(bell.bell);
  EXPECT_EQ(bell.firstSample, SampleAtCycle(kTimerHz / 2));
  SpeakerScore score;
  score.bells.Add(BellAt(kTimerHz / 2));
  std::vector<float> alone(bell.samples.size());
  SpeakerFilterState state;
  RenderSpeaker(score, bell.firstSample, alone, state);
  // The tone runs from 0 to one second and the bell rings halfway, yet its samples match a score
  // holding the bell alone.
  EXPECT_EQ(bell.samples, alone);
}

}  // namespace
}  // namespace vornak

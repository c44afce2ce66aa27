/*
 * Passes numbered tones through the speaker's event queue on one thread, so a lost, repeated or
 * reordered event shows as a wrong start.
 */
#include <gtest/gtest.h>

#include "host/audio/internal/speaker_event_queue.h"

namespace vornak {
namespace {

SpeakerEvent Tone(TimerCycles start) { return {SpeakerEventKind::kSound, {start, start + 1, 100}}; }

TEST(SpeakerEventQueue, KeepsOrderAcrossTheRingsEnd) {
  SpeakerEventQueue queue;
  EXPECT_FALSE(queue.Pop());
  TimerCycles next = 0;
  // Batches of 100, each drained before the next, carry three capacities through, so the ring
  // wraps without filling.
  for (TimerCycles pushed = 0; pushed < 3 * static_cast<TimerCycles>(SpeakerEventQueue::kCapacity);) {
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(queue.Push(Tone(pushed++)));
    while (const std::optional<SpeakerEvent> event = queue.Pop()) ASSERT_EQ(event->tone.start, next++);
  }
}

TEST(SpeakerEventQueue, DropsTheNewestWhenFull) {
  SpeakerEventQueue queue;
  for (TimerCycles i = 0; i < static_cast<TimerCycles>(SpeakerEventQueue::kCapacity); ++i)
    ASSERT_TRUE(queue.Push(Tone(i)));
  EXPECT_FALSE(queue.Push(Tone(-1)));
  // The refused push displaced nothing, and this pop frees the slot the next push takes.
  EXPECT_EQ(queue.Pop()->tone.start, 0);
  EXPECT_TRUE(queue.Push(Tone(-2)));
}

}  // namespace
}  // namespace vornak

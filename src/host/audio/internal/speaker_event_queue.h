// Hands the speaker's events from the program's thread to the audio
// callback without a lock: one producer, one consumer, a fixed ring. Neither
// side ever waits; when the ring is full (the callback has not run for a
// long while) the newest event is dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "host/speaker_schedule.h"

namespace vornak {

enum class SpeakerEventKind : std::uint8_t {
  kSound,  // play `tone`
  kStop,   // cut every tone at or after `tone.start`
  kBell,   // ring the bell `tone` (a bell tone starting now)
};

struct SpeakerEvent {
  SpeakerEventKind kind = SpeakerEventKind::kSound;
  ScheduledTone tone;
};

class SpeakerEventQueue {
 public:
  static constexpr std::uint64_t kCapacity = 256;

  // The producer's side; false when the event had to be dropped.
  bool Push(const SpeakerEvent& event);
  // The consumer's side; nothing when no event waits.
  std::optional<SpeakerEvent> Pop();
  // The consumer's side: whether an event waits.
  bool Empty() const { return popped_.load(std::memory_order_relaxed) == pushed_.load(std::memory_order_acquire); }

 private:
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
  std::array<SpeakerEvent, kCapacity> events_{};
  std::atomic<std::uint64_t> popped_{0};  // written by the consumer only
  std::atomic<std::uint64_t> pushed_{0};  // written by the producer only
};

}  // namespace vornak

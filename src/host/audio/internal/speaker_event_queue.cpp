/*
 * Keeps two counters that only grow: their difference is the number of waiting events, and each
 * one's remainder by kCapacity is its slot.
 */
#include "host/audio/internal/speaker_event_queue.h"

namespace vornak {

bool SpeakerEventQueue::Push(const SpeakerEvent& event) {
  const std::uint64_t pushed = pushed_.load(std::memory_order_relaxed);
  if (pushed - popped_.load(std::memory_order_acquire) == kCapacity) return false;
  events_[pushed % kCapacity] = event;
  // Stored after the slot is written, so the consumer never sees the count before the event.
  pushed_.store(pushed + 1, std::memory_order_release);
  return true;
}

std::optional<SpeakerEvent> SpeakerEventQueue::Pop() {
  const std::uint64_t popped = popped_.load(std::memory_order_relaxed);
  if (popped == pushed_.load(std::memory_order_acquire)) return std::nullopt;
  const SpeakerEvent event = events_[popped % kCapacity];
  popped_.store(popped + 1, std::memory_order_release);
  return event;
}

}  // namespace vornak

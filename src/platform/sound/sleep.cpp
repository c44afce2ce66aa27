#include "platform/sound/sleep.h"

#include "platform/sound/clock_ticks.h"

namespace vornak {
namespace {

constexpr std::int32_t kUntimedFrom = 131072;
constexpr std::int32_t kTicksPerSecond = 18;

}  // namespace

std::optional<std::int32_t> SleepTicks(std::int32_t seconds) {
  if (seconds <= 0 || seconds >= kUntimedFrom) return std::nullopt;
  const std::int32_t fifths = seconds / 5 + (seconds % 5 >= 3 ? 1 : 0);
  return kTicksPerSecond * seconds + fifths;
}

std::optional<TimerCycles> SleepDeadline(TimerCycles now, std::int32_t seconds) {
  const std::optional<std::int32_t> ticks = SleepTicks(seconds);
  if (!ticks) return std::nullopt;
  const std::int64_t firstTick = ClockTicksAt(now) + 1;
  return ClockTickInstant(firstTick + *ticks - 1);
}

void SleepSeconds(Pc& pc, std::int32_t seconds) {
  const std::optional<TimerCycles> deadline = SleepDeadline(pc.Now(), seconds);
  // Keys the host took in before the sleep began were already waiting: they
  // go into the buffer and do not end it.
  pc.TakeHeldEvents();
  for (;;) {
    if (pc.Wait(deadline) != Wake::kDeadline) return;
    // A host may come back a little before the deadline: wait on.
    if (deadline && pc.Now() >= *deadline) return;
  }
}

}  // namespace vornak

#include "host/boot_clock.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace vornak {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

timespec TimespecOf(Nanoseconds instant) {
  return {static_cast<time_t>(instant.count() / kNanosecondsPerSecond),
          static_cast<long>(instant.count() % kNanosecondsPerSecond)};
}

}  // namespace

Nanoseconds BootTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return Nanoseconds(static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec);
}

void SleepUntilBootTime(Nanoseconds at) {
  const timespec until = TimespecOf(at);
  // Restarted after a signal with the same absolute instant.
  while (clock_nanosleep(CLOCK_BOOTTIME, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

BootAlarm::BootAlarm() : fd_(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {}

BootAlarm::~BootAlarm() {
  if (fd_ >= 0) close(fd_);
}

void BootAlarm::Set(std::optional<Nanoseconds> at) {
  if (fd_ < 0) return;
  itimerspec setting{};
  // An instant of zero would disarm the timer; one that passed long ago is
  // as good as one nanosecond.
  if (at) setting.it_value = TimespecOf(std::max(*at, Nanoseconds{1}));
  timerfd_settime(fd_, TFD_TIMER_ABSTIME, &setting, nullptr);
}

}  // namespace vornak

// A host whose clock jumps forward, as the real hosts' boot-time clock does
// when the machine wakes from sleep: `inner` with its clock moved on by
// `jump` once its own clock reaches `at`. A wait under way at that instant
// comes back then, like a machine coming out of sleep.
#pragma once

#include "host/host.h"

namespace vornak::test {

class JumpingHost final : public Host {
 public:
  JumpingHost(Host& inner, Nanoseconds at, Nanoseconds jump) : inner_(inner), at_(at), jump_(jump) {}

  Nanoseconds Now() override { return inner_.Now() + (Slept() ? jump_ : Nanoseconds{0}); }
  CalendarTime StartTime() override { return inner_.StartTime(); }
  void Present(const VideoMemory& video) override { inner_.Present(video); }
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override;
  void SoundTone(const ScheduledTone& tone) override { inner_.SoundTone(tone); }
  void StopTones(TimerCycles at) override { inner_.StopTones(at); }
  void RingBell() override { inner_.RingBell(); }
  void Shutdown(int status) override { inner_.Shutdown(status); }

  // Whether the machine has slept yet.
  bool Slept() { return inner_.Now() >= at_; }

 private:
  Host& inner_;
  Nanoseconds at_;
  Nanoseconds jump_;
};

}  // namespace vornak::test

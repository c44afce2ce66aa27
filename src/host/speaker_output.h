// The PC speaker on a real sound device, as the real hosts' base (RealHost,
// host/real_host.h) plays it: the speaker schedule (tones on exact instants
// of the PC timer since the program started) and the bell. The device itself
// is the building host's (the SDL2 one is host/audio/sdl_speaker_output.h),
// so that this library links no sound system. Without a sound device there
// is no output at all, and the program runs the same, silent.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "host/speaker_schedule.h"

namespace vornak {

class SpeakerOutput {
 public:
  virtual ~SpeakerOutput() = default;

  // A tone the tone service admitted; tones arrive in time order. Called by
  // the host's SoundTone; returns at once.
  virtual void Sound(const ScheduledTone& tone) = 0;
  // Cuts every tone sounding at or after `at`. Called by the host's
  // StopTones; returns at once.
  virtual void Stop(TimerCycles at) = 0;
  // A short beep (about 800 Hz, 120 ms), now. Returns at once.
  virtual void Bell() = 0;
};

// Opens a sound device's speaker output on the host's clock: `origin` is the
// boot-time reading (BootTimeNow) at which the program's timer reads 0, the
// host's Now() origin. Returns nullptr, with a one-line reason in `why`,
// when there is no usable device; it never waits for one.
using SpeakerOpener = std::unique_ptr<SpeakerOutput> (*)(std::chrono::nanoseconds origin, std::string& why);

}  // namespace vornak

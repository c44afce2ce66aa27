// The PC speaker on a real sound device, shared by the window and the
// terminal hosts. It plays the speaker schedule (tones on exact instants of
// the PC timer since the program started) as a softened square wave, placed
// on the audio stream by time, and rings the bell. Without a sound device
// it is not there at all and the program runs the same, silent.
//
// Timing: a tone sounds kSpeakerLag plus the device's own buffering (one
// buffer of kSpeakerBufferFrames, 10.7 ms, and whatever the sound server
// adds) after its start on the host's clock (boot time, host/boot_clock.h),
// always the same delay, with no drift however long the program runs,
// whatever the device's own clock does. A tone handed over up to about
// kSpeakerLag less one buffer after its start still begins on its exact
// sample; one handed over later begins as soon as it can. The device rests
// while nothing sounds and is back within the lag for the next tone or bell.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "host/speaker_schedule.h"

namespace vornak {

inline constexpr std::chrono::milliseconds kSpeakerLag{20};
inline constexpr int kSpeakerBufferFrames = 512;

class SpeakerOutput {
 public:
  virtual ~SpeakerOutput() = default;

  // Opens the default sound device (SDL2 audio, 48 kHz; SDL_AUDIODRIVER
  // chooses the driver). `origin` is the boot-time reading (BootTimeNow)
  // at which the program's timer reads 0, the host's Now() origin. Returns nullptr, with a one-line reason in
  // `why`, when there is no usable device; it never waits for one. Works
  // beside other users of SDL in the process (a window host's video).
  static std::unique_ptr<SpeakerOutput> Open(std::chrono::nanoseconds origin, std::string& why);

  // A tone the tone service admitted; tones arrive in time order. Called by
  // the host's SoundTone; returns at once.
  virtual void Sound(const ScheduledTone& tone) = 0;
  // Cuts every tone sounding at or after `at`. Called by the host's
  // StopTones; returns at once.
  virtual void Stop(TimerCycles at) = 0;
  // A short beep (about 800 Hz, 120 ms), now. Returns at once.
  virtual void Bell() = 0;
};

}  // namespace vornak

// The PC speaker on a real sound device through SDL2 audio, shared by the
// window and the terminal hosts, which hand it to their base (RealHost,
// host/real_host.h). It plays the speaker schedule as a softened square
// wave, placed on the audio stream by time, and rings the bell.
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

#include "host/speaker_output.h"
#include "host/speaker_render.h"

namespace vornak {

inline constexpr int kSpeakerBufferFrames = 512;

// Opens the default sound device (48 kHz; SDL_AUDIODRIVER chooses the
// driver), as SpeakerOpener says. Works beside other users of SDL in the
// process (a window host's video).
std::unique_ptr<SpeakerOutput> OpenSdlSpeakerOutput(std::chrono::nanoseconds origin, std::string& why);

}  // namespace vornak

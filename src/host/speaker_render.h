// Turns the speaker's tones into audio samples: a pure function of the tones
// and of the filter state carried from one stretch to the next, called by the
// audio callback and by the tests alike.
//
// The sound: a square wave at kTimerHz / divisor, band-limited by a two-sample
// polynomial step (PolyBLEP) at every edge and at every tone's start and end,
// peak kSquareAmplitude, through a one-pole high-pass near 120 Hz and a
// one-pole low-pass near 4.5 kHz, as a small speaker in a PC case sounds.
// Pitches above kHighestAudibleHz are silent, as they are to the ear.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "host/audio_clock.h"
#include "host/speaker_timeline.h"

namespace vornak {

// Every host that sounds plays each tone this long after its start on the
// host's clock (and its device's own buffering after that), so that a tone
// handed over a little late still begins on its exact sample.
inline constexpr std::chrono::milliseconds kSpeakerLag{20};

inline constexpr float kSquareAmplitude = 0.25f;
inline constexpr std::int64_t kHighestAudibleHz = 16000;
inline constexpr double kHighPassHz = 120.0;
inline constexpr double kLowPassHz = 4500.0;

// The bell: a short beep at about 800 Hz.
inline constexpr std::uint16_t kBellDivisor = 1491;
inline constexpr TimerCycles kBellLength = kTimerHz * 120 / 1000;

inline ScheduledTone BellAt(TimerCycles at) { return {at, at + kBellLength, kBellDivisor}; }

// True for the divisors whose pitch lies above the audible band.
inline bool IsInaudible(std::uint16_t divisor) { return PeriodCycles(divisor) * kHighestAudibleHz < kTimerHz; }

// What the speaker plays: the tone service's tones and the bells, mixed.
struct SpeakerScore {
  SpeakerTimeline tones;
  SpeakerTimeline bells;
};

// The filters' memory between two stretches of samples. Zero is rest.
struct SpeakerFilterState {
  double highPassInput = 0.0;
  double highPassOutput = 0.0;
  double lowPassOutput = 0.0;
};

// Renders the device frames of `out`, frame k playing the program's sample
// position stretch.first + k x stretch.rate (sample n is at n / kSampleHz s
// on the timer axis; any position, the tones lie at cycles >= 0). The wave's
// edges are placed on the stretch exactly, so a rate off 1 plays the tones a
// little faster or slower, never with a skip. Rendering a stretch in pieces,
// carrying `state`, gives the same samples as rendering it whole.
void RenderSpeaker(const SpeakerScore& score, StreamStretch stretch, std::span<float> out, SpeakerFilterState& state);

// The same at rate 1: samples firstSample, firstSample + 1, ...
void RenderSpeaker(const SpeakerScore& score, std::int64_t firstSample, std::span<float> out,
                   SpeakerFilterState& state);

}  // namespace vornak

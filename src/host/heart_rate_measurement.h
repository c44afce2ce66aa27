// The Heart Rate Measurement of Bluetooth's Heart Rate service (the
// characteristic 0x2A37 that a chest strap or a watch notifies): a flags
// byte, then the rate (8 or 16 bits), the energy expended when flagged (16
// bits, kJ) and, when flagged, RR intervals (16 bits each, in 1/1024 s) to
// the end. Little-endian throughout. Pure, so that every format is tested
// without a strap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vornak {

struct HeartRateMeasurement {
  std::uint16_t beatsPerMinute = 0;
  // Whether the strap touches the skin; none when the strap does not tell.
  std::optional<bool> skinContact;
  std::optional<std::uint16_t> energyKilojoules;
  // The times between successive beats, oldest first, in 1/1024 s.
  std::vector<std::uint16_t> rrIntervals;
  friend bool operator==(const HeartRateMeasurement&, const HeartRateMeasurement&) = default;
};

// The measurement in `packet`, or nothing for a packet that is not one: too
// short for the fields its flags announce, or RR intervals cut off in the
// middle (such a packet is dropped whole, never trusted in part). Bytes
// after the RR-less fields are left alone (reserved for later fields).
std::optional<HeartRateMeasurement> ParseHeartRateMeasurement(std::span<const std::uint8_t> packet);

// What a heart can do, the one rule every strap's readings pass (the BlueZ
// client's and the web page's through HeartRateReadings, and the log's
// files when they are written and read): a rate outside these beats a minute
// and an RR interval outside these milliseconds is a strap's glitch (a
// 16-bit 0xFFFF, a 0 while it settles), never a heart's.
inline constexpr int kSlowestHeartRateBpm = 25;
inline constexpr int kFastestHeartRateBpm = 250;
inline constexpr int kShortestBeatMs = 240;
inline constexpr int kLongestBeatMs = 2400;

// Whether a heart can beat `bpm` times a minute.
constexpr bool IsHeartRate(long long bpm) { return bpm >= kSlowestHeartRateBpm && bpm <= kFastestHeartRateBpm; }

// Whether a heart can take `units` 1/1024 s for a beat: compared in whole
// numbers, so that 245 units (239.3 ms) are too short and 246 (240.2 ms)
// are not.
constexpr bool IsBeatInterval(std::uint16_t units) {
  constexpr long kUnitsPerSecond = 1024;
  constexpr long kMsPerSecond = 1000;
  const long unitsMs = long{units} * kMsPerSecond;  // the interval in ms, times 1024
  return unitsMs >= kShortestBeatMs * kUnitsPerSecond && unitsMs <= kLongestBeatMs * kUnitsPerSecond;
}

// Whether the measurement gives a rate to show: a rate a heart can beat,
// from a strap that touches the skin or does not tell.
bool HasRate(const HeartRateMeasurement& measurement);

}  // namespace vornak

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

// Whether the measurement gives a rate to show: a rate above 0, from a strap
// that touches the skin or does not tell.
bool HasRate(const HeartRateMeasurement& measurement);

}  // namespace vornak

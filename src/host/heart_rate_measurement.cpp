/*
 * Decodes one notification by walking an offset through the packet, where the flags byte decides
 * which fields follow and how wide they are. Each length is checked before its bytes are read.
 * Values no heart could give still parse here; HasRate judges the rate afterwards.
 */
#include "host/heart_rate_measurement.h"

#include <cstddef>

namespace vornak {
namespace {

// The flags of the first byte.
constexpr std::uint8_t kSixteenBitRate = 0x01;
constexpr std::uint8_t kContactDetected = 0x02;
constexpr std::uint8_t kContactSupported = 0x04;
constexpr std::uint8_t kEnergyPresent = 0x08;
constexpr std::uint8_t kRrPresent = 0x10;

// The caller makes sure that `at + 1` is inside the packet; bytes 2C 01 give 0x012C, 300.
std::uint16_t Little16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::optional<HeartRateMeasurement> ParseHeartRateMeasurement(std::span<const std::uint8_t> packet) {
  if (packet.empty()) return std::nullopt;
  const std::uint8_t flags = packet[0];
  std::size_t at = 1;
  HeartRateMeasurement measurement;
  if ((flags & kSixteenBitRate) != 0) {
    if (packet.size() < at + 2) return std::nullopt;
    measurement.beatsPerMinute = Little16(packet, at);
    at += 2;
  } else {
    if (packet.size() < at + 1) return std::nullopt;
    measurement.beatsPerMinute = packet[at];
    at += 1;
  }
  // The contact bit counts only beside the supported bit: flags 0x06 give true, 0x04 false, 0x02
  // none.
  if ((flags & kContactSupported) != 0) measurement.skinContact = (flags & kContactDetected) != 0;
  if ((flags & kEnergyPresent) != 0) {
    if (packet.size() < at + 2) return std::nullopt;
    measurement.energyKilojoules = Little16(packet, at);
    at += 2;
  }
  if ((flags & kRrPresent) != 0) {
    // Packet 10 48 00 04: the rate is 72, two bytes remain from offset 2, and they make one
    // interval of 1024, a second.
    if ((packet.size() - at) % 2 != 0) return std::nullopt;
    for (; at < packet.size(); at += 2) measurement.rrIntervals.push_back(Little16(packet, at));
  }
  // Bytes past the announced fields are for fields the service may define
  // later, behind flags that are reserved today: the known ones stand.
  return measurement;
}

bool HasRate(const HeartRateMeasurement& measurement) {
  // Unknown contact counts as contact, so a strap without that sensor still gives a rate.
  return IsHeartRate(measurement.beatsPerMinute) && measurement.skinContact.value_or(true);
}

}  // namespace vornak

// The Heart Rate Measurement as straps send it, and packets no strap may
// be trusted with.
#include "host/heart_rate_measurement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vornak {
namespace {

// One packet and what must come of it; nullopt means that the whole packet is refused, with no
// partial result. The name becomes part of the test's name, so it must be unique and hold no
// spaces.
struct PacketCase {
  std::string name;
  std::vector<std::uint8_t> packet;
  std::optional<HeartRateMeasurement> expected;
};

// The defaults stand for fields the packet does not carry.
HeartRateMeasurement Rate(std::uint16_t bpm, std::optional<bool> contact = std::nullopt,
                          std::optional<std::uint16_t> energy = std::nullopt, std::vector<std::uint16_t> rr = {}) {
  return {bpm, contact, energy, std::move(rr)};
}

// The first byte holds flags: bit 0 a 16-bit rate, bit 1 contact, bit 2 contact supported, bit 3
// energy, bit 4 RR intervals. The fields follow in the order rate, energy, intervals, low byte
// first: 0x2C, 0x01 is 0x012C = 300. Intervals fill the rest of the packet, so none at all is
// accepted but half of one is not.
const PacketCase kCases[] = {
    {"EightBitRate", {0x00, 72}, Rate(72)},
    {"SixteenBitRate", {0x01, 0x2C, 0x01}, Rate(300)},
    {"ContactDetected", {0x06, 132}, Rate(132, true)},
    {"NoContact", {0x04, 0}, Rate(0, false)},
    {"ContactBitWithoutSupportMeansNothing", {0x02, 90}, Rate(90)},
    {"Energy", {0x08, 100, 0x10, 0x27}, Rate(100, std::nullopt, 10000)},
    {"OneRrInterval", {0x10, 60, 0x00, 0x04}, Rate(60, std::nullopt, std::nullopt, {1024})},
    {"TwoRrIntervals", {0x16, 75, 0x33, 0x03, 0x66, 0x03}, Rate(75, true, std::nullopt, {819, 870})},
    {"EverythingSixteenBit", {0x1F, 0x84, 0x00, 0x05, 0x00, 0xE8, 0x01}, Rate(132, true, 5, {488})},
    {"RrFlagWithoutIntervals", {0x10, 64}, Rate(64)},
    {"ReservedBytesAfterTheRate", {0x00, 80, 0xAA}, Rate(80)},
    {"Empty", {}, std::nullopt},
    {"FlagsOnly", {0x00}, std::nullopt},
    {"SixteenBitRateCutShort", {0x01, 0x50}, std::nullopt},
    {"EnergyCutShort", {0x08, 100, 0x10}, std::nullopt},
    {"RrIntervalCutInHalf", {0x10, 60, 0x00, 0x04, 0x00}, std::nullopt},
    {"EnergyAndRrCutShort", {0x18, 60, 0x01}, std::nullopt},
};

class HeartRatePacket : public testing::TestWithParam<PacketCase> {};

TEST_P(HeartRatePacket, ParsesAsTheServiceDefinesIt) {
  const std::optional<HeartRateMeasurement> parsed = ParseHeartRateMeasurement(GetParam().packet);
  // Stops here on a mismatch, so that neither optional is read while empty below.
  ASSERT_EQ(parsed.has_value(), GetParam().expected.has_value());
  if (parsed) {
    EXPECT_EQ(*parsed, *GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HeartRatePacket, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PacketCase>& c) { return c.param.name; });

// Contact that is unknown does not hide the rate; only a reported loss does. A rate of 0 counts as
// no rate.
TEST(HeartRateShown, NeedsARateAndNoLostContact) {
  EXPECT_TRUE(HasRate(Rate(72)));
  EXPECT_TRUE(HasRate(Rate(72, true)));
  EXPECT_FALSE(HasRate(Rate(72, false)));
  EXPECT_FALSE(HasRate(Rate(0)));
}

}  // namespace
}  // namespace vornak

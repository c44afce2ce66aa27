// The user's profile as the program holds it in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vornak {

// Pulse rates in beats per minute; rates[0] is the newest reading.
struct PulseHistory {
  std::array<std::int16_t, 3> rates{};
};

struct TrainerRecord {
  std::string name;
  std::int16_t age = 0;
  std::string startDate;
  std::string lastDate;
  std::int16_t level = 0;
  std::int16_t rate = 0;  // strokes per minute
  std::int16_t tension = 0;
  PulseHistory pulse;
};

}  // namespace vornak

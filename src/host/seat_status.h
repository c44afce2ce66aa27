// What a rower reads from the seat while the program paces: the status
// panel's phase and counters, and with a strap its rate. The program tells
// its host each time it draws them, so that a host whose picture is small
// (a phone) can show them again in large type beside it, without reading
// the screen; and it tells an empty status when the workout is over, so
// that a host knows a workout from its countdown to the pulse answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vornak {

struct SeatStatus {
  // "STROKE", "RETURN", "REST", "PULSE", or a countdown's message
  // ("Prepare to start..."); empty once the workout is over (the pulse
  // question answered): nothing to show.
  std::string phase;
  // As the panel's counters: 0 is not shown.
  std::int16_t tension = 0;
  std::int16_t repetition = 0;
  std::int16_t count = 0;  // the stroke, the rest's cycle or the second of the pulse count
  // A strap is read (the panel shows its line), and its rate: none is "--".
  bool strap = false;
  std::optional<std::int16_t> heartRate;

  bool operator==(const SeatStatus&) const = default;
};

}  // namespace vornak

// A heart-rate strap's rate under the status panel (--heart-rate): drawn
// after each status, and again as soon as news from the strap changes it
// while the panel stands, so that the rower sees a new rate at once and
// not only at the next half stroke.
#pragma once

#include <cstdint>
#include <optional>

#include "host/heart_rate_source.h"
#include "platform/pc.h"

namespace vornak {

class StrapRateLine {
 public:
  // Without a strap (`heartRate` null) the line does nothing. While it
  // lives, it takes the PC's news from side inputs.
  StrapRateLine(Pc& pc, HeartRateSource* heartRate);
  ~StrapRateLine();
  StrapRateLine(const StrapRateLine&) = delete;
  StrapRateLine& operator=(const StrapRateLine&) = delete;

  // Draws the line under the status just shown.
  void Show();

 private:
  // The strap had news: the line is drawn again if its rate changed.
  void Refresh();

  Pc& pc_;
  HeartRateSource* heartRate_;
  bool shown_ = false;                // a status stands with the line under it
  std::optional<std::int16_t> rate_;  // as the line shows it
};

}  // namespace vornak

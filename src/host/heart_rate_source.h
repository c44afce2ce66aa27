// A heart-rate strap as the program reads it: an input beside the keyboard,
// not part of the PC. The training code asks it for the rate to show and for
// the beats of the pulse count; a host that has a strap (the BlueZ client,
// the simulator's scripted one) gives it. Without --heart-rate there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/host.h"

namespace vornak {

class HeartRateSource {
 public:
  virtual ~HeartRateSource() = default;
  // The rate at `now` (host time), beats a minute, one a heart can beat
  // (25 to 250): none while there is no strap, no skin contact, a rate no
  // heart beats, or no reading for a while.
  virtual std::optional<std::int16_t> RateAt(Nanoseconds now) = 0;
  // The beats between two instants (host time): counted from the RR
  // intervals where the strap sends them and they agree with its rate,
  // else worked out from the rate; none when a part of that time had no
  // reading with a rate.
  virtual std::optional<double> BeatsBetween(Nanoseconds from, Nanoseconds to) = 0;
  // One line on what went wrong with the strap, for after the end; empty
  // when nothing did.
  virtual std::string Trouble() = 0;
};

}  // namespace vornak

// The readings of a heart-rate strap as they came in, and the answers the
// program asks of them (host/heart_rate_source.h). Pure: the BlueZ client
// and the simulator's strap both feed it, and the tests feed it directly.
//
// A strap notifies about once a second. A reading holds for up to
// kReadingLife after it came (a strap that stops sending has lost contact or
// gone); its RR intervals are the beats that ended since the reading before,
// the last of them ending at the reading's arrival. What no heart could make
// (host/heart_rate_measurement.h) is not believed: a reading of such a rate
// is one without a rate, such an interval is dropped.
#pragma once

#include <deque>
#include <string>

#include "host/heart_rate_measurement.h"
#include "host/heart_rate_source.h"

namespace vornak {

class HeartRateReadings final : public HeartRateSource {
 public:
  static constexpr Nanoseconds kReadingLife{3'000'000'000};

  // A measurement that came at `at` (host time, in order).
  void Add(Nanoseconds at, const HeartRateMeasurement& measurement);
  // What went wrong, kept for Trouble(): the first such line stays.
  void NoteTrouble(const std::string& line);

  std::optional<std::int16_t> RateAt(Nanoseconds now) override;
  std::optional<double> BeatsBetween(Nanoseconds from, Nanoseconds to) override;
  std::string Trouble() override { return trouble_; }

 private:
  struct Reading {
    Nanoseconds at;
    HeartRateMeasurement measurement;
  };
  // The reading that holds at `at`: the latest at or before it, within its
  // life; none when there is none.
  const Reading* HoldingAt(Nanoseconds at) const;
  // The beats of [from, to) from the RR intervals, when every reading that
  // covers it has them.
  std::optional<double> BeatsFromIntervals(Nanoseconds from, Nanoseconds to) const;
  std::optional<double> BeatsFromRates(Nanoseconds from, Nanoseconds to) const;

  std::deque<Reading> readings_;
  std::string trouble_;
};

}  // namespace vornak

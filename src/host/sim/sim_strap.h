// The simulator's heart-rate strap, played by its script: from a command's
// instant on it sends a steady rate once a second, or beats at the given
// intervals (a notification at the first beat a second or more after the
// last one, with the intervals since), or the same measurement once a second
// whatever a heart could make of it (a faulty strap's), or readings without
// skin contact, or nothing. Its notifications are made as the program's clock
// reaches them, into the same readings the BlueZ client fills.
#pragma once

#include <cstdint>
#include <vector>

#include "host/heart_rate_readings.h"

namespace vornak {

enum class StrapMode : std::uint8_t { kOff, kRate, kIntervals, kSends, kNoContact };

struct StrapSetting {
  StrapMode mode = StrapMode::kOff;
  std::uint16_t beatsPerMinute = 0;           // kRate, kSends, kNoContact
  std::vector<std::uint16_t> intervalsMs;     // kIntervals, repeated in turn
  std::vector<std::uint16_t> rrIntervals;     // kSends: each measurement's, in 1/1024 s
};

class SimStrap final : public HeartRateSource {
 public:
  // From `at` on (not before the last setting's instant), the strap does
  // what `setting` says.
  void Set(Nanoseconds at, const StrapSetting& setting);

  std::optional<std::int16_t> RateAt(Nanoseconds now) override;
  std::optional<double> BeatsBetween(Nanoseconds from, Nanoseconds to) override;
  std::string Trouble() override { return readings_.Trouble(); }

 private:
  // Makes the notifications up to `now`.
  void CatchUp(Nanoseconds now);

  StrapSetting setting_;
  Nanoseconds next_{0};       // the next notification (or, for intervals, beat)
  Nanoseconds lastNotice_{0};
  std::size_t nextInterval_ = 0;
  std::vector<std::uint16_t> pending_;  // intervals not yet sent, in 1/1024 s
  HeartRateReadings readings_;
};

}  // namespace vornak

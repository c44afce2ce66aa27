/*
 * Plays the strap's setting into the readings lazily: nothing is produced until a query or a new
 * setting brings a time, and CatchUp then makes every notification due by it. Since next_ and the
 * pending intervals persist between calls, many small steps give the same notifications as one
 * long jump.
 */
#include "host/sim/sim_strap.h"

#include <cmath>

namespace vornak {
namespace {

constexpr Nanoseconds kNoticeEvery{1'000'000'000};

Nanoseconds Milliseconds(std::uint16_t ms) { return Nanoseconds(std::int64_t{ms} * 1'000'000); }

// Rounds to the nearest 1/1024 s: 800 ms is 819.2 units, sent as 819.
std::uint16_t InIntervalUnits(std::uint16_t ms) {
  return static_cast<std::uint16_t>(std::lround(ms * 1024.0 / 1000.0));
}

}  // namespace

void SimStrap::Set(Nanoseconds at, const StrapSetting& setting) {
  // Must come before the setting is replaced, so that the old one still makes its notifications up
  // to `at`. Afterwards the steady modes notify at `at` itself, while the first beat comes one
  // interval later.
  CatchUp(at);
  setting_ = setting;
  pending_.clear();
  nextInterval_ = 0;
  lastNotice_ = at;
  next_ = setting_.mode == StrapMode::kIntervals && !setting_.intervalsMs.empty()
              ? at + Milliseconds(setting_.intervalsMs.front())
              : at;
}

void SimStrap::CatchUp(Nanoseconds now) {
  switch (setting_.mode) {
    case StrapMode::kOff:
      return;
    case StrapMode::kRate:
    case StrapMode::kSends:
    case StrapMode::kNoContact:
      for (; next_ <= now; next_ += kNoticeEvery) {
        HeartRateMeasurement measurement;
        measurement.beatsPerMinute = setting_.beatsPerMinute;
        measurement.skinContact = setting_.mode != StrapMode::kNoContact;
        if (setting_.mode == StrapMode::kSends) measurement.rrIntervals = setting_.rrIntervals;
        readings_.Add(next_, measurement);
      }
      return;
    case StrapMode::kIntervals: {
      const std::vector<std::uint16_t>& intervals = setting_.intervalsMs;
      if (intervals.empty()) return;
      // Each interval must be above zero for next_ to move on and the loop to end. With 800 ms
      // from time 0, the beat at 800 ms is held back and the one at 1600 ms sends both: 60 * 1024
      // * 2 / 1638 rounds to 75.
      while (next_ <= now) {
        const std::uint16_t ms = intervals[nextInterval_];
        pending_.push_back(InIntervalUnits(ms));
        if (next_ - lastNotice_ >= kNoticeEvery) {
          double units = 0;
          for (const std::uint16_t interval : pending_) units += interval;
          HeartRateMeasurement measurement;
          measurement.beatsPerMinute =
              static_cast<std::uint16_t>(std::lround(60.0 * 1024.0 * static_cast<double>(pending_.size()) / units));
          measurement.skinContact = true;
          measurement.rrIntervals = pending_;
          readings_.Add(next_, measurement);
          pending_.clear();
          lastNotice_ = next_;
        }
        nextInterval_ = (nextInterval_ + 1) % intervals.size();
        next_ += Milliseconds(intervals[nextInterval_]);
      }
      return;
    }
  }
}

std::optional<std::int16_t> SimStrap::RateAt(Nanoseconds now) {
  CatchUp(now);
  return readings_.RateAt(now);
}

std::optional<double> SimStrap::BeatsBetween(Nanoseconds from, Nanoseconds to) {
  CatchUp(to);
  return readings_.BeatsBetween(from, to);
}

}  // namespace vornak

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
#include <optional>
#include <string>
#include <vector>

#include "host/heart_rate_measurement.h"
#include "host/heart_rate_source.h"

namespace vornak {

class HeartRateReadings final : public HeartRateSource {
 public:
  static constexpr Nanoseconds kReadingLife{3'000'000'000};

  // A measurement that came at `at` (host time, in order).
  void Add(Nanoseconds at, const HeartRateMeasurement& measurement);
  // The strap's connection, which Trouble() tells as it lasted (instants
  // in host time, told as minutes and seconds since the program started).
  // What keeps the strap from being read now (none found yet, a call to
  // BlueZ that failed): the latest line stands, told only if no strap is
  // ever read.
  void NoteUnread(const std::string& line);
  // The strap's measurements come from `at` on: the first time, or back
  // after a drop, which is then told from its start to here.
  void NoteRead(Nanoseconds at);
  // The strap that was read is lost at `at`.
  void NoteLost(Nanoseconds at);

  std::optional<std::int16_t> RateAt(Nanoseconds now) override;
  std::optional<double> BeatsBetween(Nanoseconds from, Nanoseconds to) override;
  // The connection's trouble as it lasted, in one line (NoteUnread,
  // NoteRead, NoteLost).
  std::string Trouble() override;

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

  // The drops told one by one; the ones after are counted.
  static constexpr std::size_t kToldDrops = 3;
  // A drop of the strap that came to an end.
  struct Drop {
    Nanoseconds lost;
    Nanoseconds back;
  };

  std::deque<Reading> readings_;
  std::string unread_;
  bool everRead_ = false;
  std::vector<Drop> drops_;            // the first kToldDrops
  std::size_t dropsUntold_ = 0;        // the ones after those
  std::optional<Nanoseconds> lostAt_;  // a drop not at an end
};

}  // namespace vornak

#include "host/heart_rate_readings.h"

#include <cmath>

namespace vornak {
namespace {

constexpr double kNanosecondsPerSecond = 1e9;
constexpr double kIntervalUnitsPerSecond = 1024.0;
// How far the count of the RR intervals may lie from the count of the
// strap's own rate, as a part of the latter, and still be believed.
constexpr double kIntervalsAgreeWithin = 0.15;

double Seconds(Nanoseconds span) { return static_cast<double>(span.count()) / kNanosecondsPerSecond; }

// M:SS, the minutes and whole seconds since the program started.
std::string ClockTime(Nanoseconds at) {
  const std::int64_t seconds = std::max<std::int64_t>(at.count() / 1'000'000'000, 0);
  const std::int64_t inMinute = seconds % 60;
  return std::to_string(seconds / 60) + (inMinute < 10 ? ":0" : ":") + std::to_string(inMinute);
}

Nanoseconds IntervalSpan(std::uint16_t units) {
  return Nanoseconds(static_cast<std::int64_t>(units * kNanosecondsPerSecond / kIntervalUnitsPerSecond));
}

}  // namespace

void HeartRateReadings::Add(Nanoseconds at, const HeartRateMeasurement& measurement) {
  readings_.push_back({at, measurement});
  // An interval no heart takes (a 0 while the strap settles) was no beat;
  // the beats that stand are still walked back from the reading. A rate no
  // heart beats stays, as a reading without a rate (HasRate).
  std::erase_if(readings_.back().measurement.rrIntervals, [](std::uint16_t units) { return !IsBeatInterval(units); });
  // A workout and its pulse check are far shorter than a day of readings.
  constexpr std::size_t kKept = 24 * 3600;
  if (readings_.size() > kKept) readings_.pop_front();
}

void HeartRateReadings::NoteUnread(const std::string& line) { unread_ = line; }

void HeartRateReadings::NoteRead(Nanoseconds at) {
  everRead_ = true;
  unread_.clear();
  if (!lostAt_) return;
  if (drops_.size() < kToldDrops) {
    drops_.push_back({*lostAt_, at});
  } else {
    ++dropsUntold_;
  }
  lostAt_.reset();
}

void HeartRateReadings::NoteLost(Nanoseconds at) {
  if (everRead_ && !lostAt_) lostAt_ = at;
}

// "the heart-rate strap was lost from 3:05 to 3:40, from 7:10 to 7:12 and
// from 9:00 to 9:01", with "and N times more" for those not told, then with
// a drop that lasted to the end ", and again at 12:00; the pulse was
// counted by hand from then on" (alone: "lost at 12:00; ...").
std::string HeartRateReadings::Trouble() {
  if (!everRead_) return unread_;
  if (drops_.empty() && !lostAt_) return {};
  std::string line = "the heart-rate strap was lost";
  for (std::size_t i = 0; i < drops_.size(); ++i) {
    const bool last = i + 1 == drops_.size() && dropsUntold_ == 0;
    line += i == 0 ? " " : last ? " and " : ", ";
    line += "from " + ClockTime(drops_[i].lost) + " to " + ClockTime(drops_[i].back);
  }
  if (dropsUntold_ == 1) line += " and once more";
  if (dropsUntold_ > 1) line += " and " + std::to_string(dropsUntold_) + " times more";
  if (lostAt_) {
    line += (drops_.empty() ? " at " : ", and again at ") + ClockTime(*lostAt_) +
            "; the pulse was counted by hand from then on";
  }
  return line;
}

const HeartRateReadings::Reading* HeartRateReadings::HoldingAt(Nanoseconds at) const {
  for (auto reading = readings_.rbegin(); reading != readings_.rend(); ++reading) {
    if (reading->at > at) continue;
    return at - reading->at <= kReadingLife ? &*reading : nullptr;
  }
  return nullptr;
}

std::optional<std::int16_t> HeartRateReadings::RateAt(Nanoseconds now) {
  const Reading* holding = HoldingAt(now);
  if (holding == nullptr || !HasRate(holding->measurement)) return std::nullopt;
  return static_cast<std::int16_t>(holding->measurement.beatsPerMinute);  // HasRate: at most 250
}

// The intervals count each beat where the rate only averages them, but a
// strap may leave beats out of them (one interval a notification) or send
// intervals that were no beats: they are believed only where the strap's own
// rate bears them out over the count.
std::optional<double> HeartRateReadings::BeatsBetween(Nanoseconds from, Nanoseconds to) {
  if (to <= from) return 0.0;
  const std::optional<double> byRate = BeatsFromRates(from, to);
  if (!byRate) return std::nullopt;
  const std::optional<double> byIntervals = BeatsFromIntervals(from, to);
  if (byIntervals && std::abs(*byIntervals - *byRate) <= kIntervalsAgreeWithin * *byRate) return byIntervals;
  return byRate;
}

// Each reading's intervals end at beats that lie before it, the last one at
// the reading itself: walked back from there, each beat has its instant. The
// stretch after the last reading goes at that reading's rate.
std::optional<double> HeartRateReadings::BeatsFromIntervals(Nanoseconds from, Nanoseconds to) const {
  double beats = 0.0;
  Nanoseconds covered = from;  // the beats before this instant are counted
  for (const Reading& reading : readings_) {
    if (reading.at <= from) continue;
    if (reading.at > to) break;
    const std::vector<std::uint16_t>& intervals = reading.measurement.rrIntervals;
    if (intervals.empty() || !HasRate(reading.measurement)) return std::nullopt;
    Nanoseconds beat = reading.at;
    for (auto interval = intervals.rbegin(); interval != intervals.rend() && beat >= covered; ++interval) {
      beats += 1.0;
      beat -= IntervalSpan(*interval);
    }
    // Intervals that do not reach back to the last reading left beats out.
    if (beat > covered + kReadingLife) return std::nullopt;
    covered = reading.at;
  }
  if (covered == from) return std::nullopt;
  const Reading* last = HoldingAt(to);
  if (last == nullptr || !HasRate(last->measurement)) return std::nullopt;
  return beats + last->measurement.beatsPerMinute * Seconds(to - covered) / 60.0;
}

// The rate of each reading holds until the next one; the stretch before the
// first reading after `from` goes at the rate that held then, or at that
// first reading's when it came within a reading's life.
std::optional<double> HeartRateReadings::BeatsFromRates(Nanoseconds from, Nanoseconds to) const {
  const Reading* holding = HoldingAt(from);
  double beats = 0.0;
  Nanoseconds at = from;
  for (const Reading& reading : readings_) {
    if (reading.at <= from) continue;
    if (reading.at >= to) break;
    if (reading.at - at > kReadingLife) return std::nullopt;
    const Reading* rate = holding != nullptr ? holding : &reading;
    if (!HasRate(rate->measurement)) return std::nullopt;
    beats += rate->measurement.beatsPerMinute * Seconds(reading.at - at) / 60.0;
    at = reading.at;
    holding = &reading;
  }
  if (holding == nullptr || to - at > kReadingLife || !HasRate(holding->measurement)) return std::nullopt;
  return beats + holding->measurement.beatsPerMinute * Seconds(to - at) / 60.0;
}

}  // namespace vornak

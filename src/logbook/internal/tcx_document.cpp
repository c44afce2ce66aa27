#include "logbook/internal/tcx_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "logbook/internal/iso_time.h"

namespace vornak {
namespace {

// Whole numbers as the program's pacing rounds them: halves to even.
long long RoundHalfEven(double value) { return std::llrint(value); }

// The paced length of one repetition in seconds: the strokes at the rate,
// two half periods a stroke.
long long PacedRepetitionSeconds(const LogEntry& e) {
  if (e.rate <= 0) return 0;
  const float strokes = static_cast<float>(e.rate) * e.workMinutes;
  const long long halfPeriod = RoundHalfEven(60.0 / (2.0 * e.rate));
  return RoundHalfEven(strokes) * 2 * halfPeriod;
}

std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string Notes(const LogEntry& e) {
  char text[200];
  std::snprintf(text, sizeof text,
                "Level %d, tension %d, %d strokes a minute; pulse %d (zone %d-%d); level %s, now level %d, "
                "tension %d",
                e.level, e.tension, e.rate, e.pulseBpm, e.zoneLower, e.zoneUpper,
                e.move == LevelMove::kUp     ? "up"
                : e.move == LevelMove::kDown ? "down"
                                             : "the same",
                e.levelAfter, e.tensionAfter);
  std::string notes = text;
  if (!e.name.empty()) notes = e.name + ": " + notes;
  return Escaped(notes);
}

// The heart rate as the format has it: a whole number from 1 to 255.
bool FitsTcx(long long bpm) { return bpm >= 1 && bpm <= 255; }

std::string HeartRateElement(const char* name, long long bpm, const char* indent) {
  return std::string(indent) + "<" + name + ">\n" + indent + "  <Value>" + std::to_string(bpm) + "</Value>\n" + indent +
         "</" + name + ">\n";
}

std::string TrackPoint(const LocalDateTime& at, long long bpm) {
  return "          <Trackpoint>\n            <Time>" + UtcIsoText(at) + "</Time>\n" +
         HeartRateElement("HeartRateBpm", bpm, "            ") + "          </Trackpoint>\n";
}

// The strap's readings within one lap: its seconds that have a rate.
struct LapRates {
  std::vector<std::pair<long long, std::int16_t>> points;  // second, rate
  long long sum = 0;
  std::int16_t highest = 0;
};

LapRates RatesOf(const TcxLap& lap, const HeartRateSeconds& heartRates) {
  LapRates rates;
  const auto from =
      heartRates.lower_bound(static_cast<std::int32_t>(std::clamp<long long>(lap.startSeconds, 0, INT32_MAX)));
  const long long end = lap.startSeconds + lap.seconds;
  for (auto at = from; at != heartRates.end() && at->first < end; ++at) {
    if (!FitsTcx(at->second)) continue;
    rates.points.emplace_back(at->first, at->second);
    rates.sum += at->second;
    rates.highest = std::max(rates.highest, at->second);
  }
  return rates;
}

}  // namespace

std::vector<TcxLap> TcxLaps(const LogEntry& e) {
  const long long work = PacedRepetitionSeconds(e);
  const long long rest = e.restMinutes > 0 ? 60LL * e.restMinutes : 0;
  const long long repetitions = e.repetitions > 0 ? e.repetitions : 0;
  const long long paced = repetitions * work + (repetitions > 0 ? repetitions - 1 : 0) * rest;
  std::vector<TcxLap> laps;
  if (paced <= 0) {
    laps.push_back({false, 0, e.lengthSeconds});
    return laps;
  }
  // Lap ends on the paced grid, scaled to the measured length and rounded,
  // so that the laps add up to it exactly.
  long long pacedEnd = 0, start = 0;
  const auto add = [&](bool isRest, long long pacedSeconds) {
    pacedEnd += pacedSeconds;
    // In long double: a damaged log's figures would overflow 64 bits.
    const long long end =
        pacedEnd == paced
            ? e.lengthSeconds
            : std::llround(static_cast<long double>(pacedEnd) * e.lengthSeconds / static_cast<long double>(paced));
    laps.push_back({isRest, start, end - start});
    start = end;
  };
  for (long long r = 0; r < repetitions; ++r) {
    if (r > 0 && rest > 0) add(true, rest);
    add(false, work);
  }
  return laps;
}

std::string TcxDocument(const LogEntry& e, const HeartRateSeconds& heartRates) {
  const std::vector<TcxLap> laps = TcxLaps(e);
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n"
      "  <Activities>\n"
      "    <Activity Sport=\"Other\">\n"
      "      <Id>" +
      UtcIsoText(e.start) + "</Id>\n";
  for (std::size_t i = 0; i < laps.size(); ++i) {
    const TcxLap& lap = laps[i];
    const LapRates rates = RatesOf(lap, heartRates);
    xml += "      <Lap StartTime=\"" + UtcIsoText(UtcPlusSeconds(e.start, lap.startSeconds)) + "\">\n";
    xml += "        <TotalTimeSeconds>" + std::to_string(lap.seconds) + "</TotalTimeSeconds>\n";
    xml += "        <DistanceMeters>0</DistanceMeters>\n";
    xml += "        <Calories>0</Calories>\n";
    if (!rates.points.empty()) {
      const auto count = static_cast<long long>(rates.points.size());
      xml += HeartRateElement("AverageHeartRateBpm", (rates.sum + count / 2) / count, "        ");
      xml += HeartRateElement("MaximumHeartRateBpm", rates.highest, "        ");
    }
    xml += std::string("        <Intensity>") + (lap.rest ? "Resting" : "Active") + "</Intensity>\n";
    if (!lap.rest && e.rate > 0 && e.rate <= 254) xml += "        <Cadence>" + std::to_string(e.rate) + "</Cadence>\n";
    xml += "        <TriggerMethod>Time</TriggerMethod>\n";
    const bool pulseAtEnd = i + 1 == laps.size() && FitsTcx(e.pulseBpm);
    if (!rates.points.empty() || pulseAtEnd) {
      xml += "        <Track>\n";
      for (const auto& [second, bpm] : rates.points) xml += TrackPoint(UtcPlusSeconds(e.start, second), bpm);
      if (pulseAtEnd) xml += TrackPoint(UtcPlusSeconds(e.start, lap.startSeconds + lap.seconds), e.pulseBpm);
      xml += "        </Track>\n";
    }
    xml += "      </Lap>\n";
  }
  xml += "      <Notes>" + Notes(e) + "</Notes>\n";
  xml += "    </Activity>\n  </Activities>\n</TrainingCenterDatabase>\n";
  return xml;
}

std::string TcxFileName(const LogEntry& entry, int occurrence) {
  std::string name = "vornak20-";
  for (const char c : UtcIsoText(entry.start)) {
    if (c != '-' && c != ':') name += c;
  }
  if (occurrence > 1) name += "-" + std::to_string(occurrence);
  return name + ".tcx";
}

}  // namespace vornak

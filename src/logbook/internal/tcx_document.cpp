/*
 * Writes one workout as a TCX document: XML with a single activity and its laps of work and rest.
 * TcxDocument builds it front to back in one string, in the order of elements that the TCX schema
 * fixes, so its steps cannot be moved freely. Laps and heart rates are placed by seconds from the
 * workout's start and become UTC times as they are written.
 */
#include "logbook/internal/tcx_document.h"

#include <cstdio>

#include "logbook/internal/iso_time.h"

namespace vornak {
namespace {

// Goes through the text once, so the ampersand of an entity just added is not escaped again. An
// apostrophe needs no entity inside an element's text, where Notes is put.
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
  // The name joins outside the fixed buffer, so a long one cannot cut off the numbers, and before
  // Escaped runs, since it may hold markup characters.
  if (!e.name.empty()) notes = e.name + ": " + notes;
  // What a platform's list of activities shows first.
  return Escaped("Indoor rowing. " + notes);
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

}  // namespace

std::string TcxDocument(const LogEntry& e, const HeartRateSeconds& heartRates) {
  const std::vector<WorkoutLap> laps = WorkoutLaps(e);
  // The schema's sports are Running, Biking and Other, so rowing goes under Other. The start time
  // serves as the activity's Id.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n"
      "  <Activities>\n"
      "    <Activity Sport=\"Other\">\n"
      "      <Id>" +
      UtcIsoText(e.start) + "</Id>\n";
  for (std::size_t i = 0; i < laps.size(); ++i) {
    const WorkoutLap& lap = laps[i];
    const LapRates rates = RatesOf(lap, heartRates, 1, 255);
    xml += "      <Lap StartTime=\"" + UtcIsoText(UtcPlusSeconds(e.start, lap.startSeconds)) + "\">\n";
    xml += "        <TotalTimeSeconds>" + std::to_string(lap.seconds) + "</TotalTimeSeconds>\n";
    // The schema requires a distance and calories in each lap; without these zeros the document
    // would be invalid.
    xml += "        <DistanceMeters>0</DistanceMeters>\n";
    xml += "        <Calories>0</Calories>\n";
    if (!rates.points.empty()) {
      xml += HeartRateElement("AverageHeartRateBpm", rates.average, "        ");
      xml += HeartRateElement("MaximumHeartRateBpm", rates.highest, "        ");
    }
    xml += std::string("        <Intensity>") + (lap.rest ? "Resting" : "Active") + "</Intensity>\n";
    // 254 is the schema's highest cadence. A rest lap gets none.
    if (!lap.rest && e.rate > 0 && e.rate <= 254) xml += "        <Cadence>" + std::to_string(e.rate) + "</Cadence>\n";
    xml += "        <TriggerMethod>Time</TriggerMethod>\n";
    // The logged pulse becomes a point at the end of the last lap: if that starts at 1200 and
    // lasts 60 seconds, at second 1260. A lap with no other rates then has a Track but no average
    // or maximum.
    const bool pulseAtEnd = i + 1 == laps.size() && FitsTcx(e.pulseBpm);
    // A Track must hold at least one Trackpoint, so a lap without points gets no Track.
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

}  // namespace vornak

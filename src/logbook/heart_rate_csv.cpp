/*
 * Turns a workout's readings into CSV lines and such lines back into samples. On the way back
 * ParseTable walks the text and calls ReadSample for each line that is not blank, with three
 * outcomes: a sample, nothing, or a fault that becomes a warning. Writer and reader both leave out
 * rates no heart beats.
 */
#include "logbook/heart_rate_csv.h"

#include <array>
#include <limits>

#include "host/heart_rate_measurement.h"
#include "logbook/internal/csv_text.h"
#include "logbook/internal/iso_time.h"
#include "storage/file_places.h"

namespace vornak {
namespace {

constexpr std::array<std::string_view, 3> kFieldNames = {"start", "second", "bpm"};
constexpr LogLayout kLayout{kFieldNames.size()};

std::optional<LogLayout> LayoutOfHeader(std::string_view line) {
  // The names are compared after splitting, so a header whose fields are quoted matches too.
  if (!FieldsAre(line, kFieldNames)) return std::nullopt;
  return kLayout;
}

const CsvHeader& Header() {
  // Built on the first call and shared by StartOfHeartRates and ParseHeartRates, so that both
  // judge a first line alike.
  static const CsvHeader header{kHeartRateHeader, LayoutOfHeader};
  return header;
}

// The reading of `line`: none for a rate no heart beats; false with `error`
// set for a damaged line.
bool ReadSample(std::string_view line, std::optional<HeartRateSample>& sample, std::string& error) {
  std::vector<std::string> fields;
  if (!SplitCsvLine(line, kFieldNames.size(), fields, error)) return false;
  const std::optional<LocalDateTime> start = ParseLocalIso(fields[0]);
  if (!start) {
    error = FieldFault("start", fields[0], kNotADateAndTime);
    return false;
  }
  // The upper limit is what lets the cast to 32 bits below keep the value.
  const std::optional<long long> second = WholeNumber(fields[1], 0, std::numeric_limits<std::int32_t>::max());
  if (!second) {
    error = FieldFault("second", fields[1], "is not a whole number of seconds");
    return false;
  }
  std::optional<std::int16_t> bpm;
  if (!ReadHeartRate(fields[2], bpm)) {
    error = FieldFault("bpm", fields[2], kNotAHeartRate);
    return false;
  }
  if (bpm) sample = HeartRateSample{*start, static_cast<std::int32_t>(*second), *bpm};
  return true;
}

}  // namespace

// Must hold the names of kFieldNames in their order, or the reader would refuse a newly written
// file.
const std::string_view kHeartRateHeader = "start,second,bpm\n";

std::string HeartRateLines(const LocalDateTime& start, const std::vector<std::optional<std::int16_t>>& eachSecond) {
  const std::string startText = LocalIsoText(start);
  std::string lines;
  for (std::size_t second = 0; second < eachSecond.size(); ++second) {
    // A skipped second still counts: 120, none, 122 gives lines for seconds 0 and 2.
    if (!eachSecond[second] || !IsHeartRate(*eachSecond[second])) continue;
    lines += startText + "," + std::to_string(second) + "," + std::to_string(*eachSecond[second]) + "\n";
  }
  return lines;
}

LogStart StartOfHeartRates(std::string_view bytes, bool whole) { return StartOfTable(bytes, whole, Header()); }

ParsedHeartRates ParseHeartRates(std::string_view text) {
  ParsedHeartRates rates;
  ParsedTable table =
      ParseTable(text, Header(), kHeartRateFileName, "heart-rate file", [&](std::string_view line, std::string& error) {
        std::optional<HeartRateSample> sample;
        if (!ReadSample(line, sample, error)) return false;
        // Empty here means a well-formed line without a usable rate, which passes without a
        // warning.
        if (sample) rates.samples.push_back(*sample);
        return true;
      });
  rates.warnings = std::move(table.warnings);
  rates.error = std::move(table.error);
  return rates;
}

}  // namespace vornak

#include "logbook/heart_rate_file.h"

#include "logbook/internal/table_file.h"
#include "storage/file_places.h"

namespace vornak {
namespace {

// A line a second of rowing, some 35 bytes: an hour a day is 46 MB a year.
const TableFile kHeartRates{kHeartRateFileName, kHeartRateHeader, StartOfHeartRates, "heart-rate file", off_t{1} << 30};

}  // namespace

std::string AppendHeartRates(const LocalDateTime& start, const std::vector<std::optional<std::int16_t>>& eachSecond,
                             FileSystem& files) {
  const std::string lines = HeartRateLines(start, eachSecond);
  if (lines.empty()) return {};
  return AppendToTable(kHeartRates, files, [&lines](LogLayout) { return lines; });
}

ParsedHeartRates ReadHeartRates(FileSystem& files) {
  TableText read = ReadTableText(kHeartRates, files);
  if (read.missing) return {};
  if (!read.error.empty()) {
    ParsedHeartRates rates;
    rates.error = std::move(read.error);
    return rates;
  }
  return ParseHeartRates(read.text);
}

}  // namespace vornak

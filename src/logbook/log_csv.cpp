#include "logbook/log_csv.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

#include "host/heart_rate_measurement.h"
#include "logbook/internal/csv_text.h"
#include "logbook/internal/iso_time.h"
#include "logbook/utf8_text.h"
#include "platform/sound/decimal_text.h"
#include "storage/file_places.h"

namespace vornak {
namespace {

// The versions of the log's layout, oldest first. A later version only ever
// adds fields at the end of the line, so that a spreadsheet's columns stay
// where they were.
enum class LayoutVersion : unsigned char {
  kFirst,
  kPacedLengths,  // the seconds each repetition and each rest were paced for
  kHeartRate,     // a strap's average and highest rate
};
constexpr LayoutVersion kNewestVersion = LayoutVersion::kHeartRate;

// One field of a log line: its name in the header, how an entry writes it,
// how its text goes into an entry, and the layout version that added it. A
// reader returns why the text is no such value, or nothing.
struct LogField {
  std::string_view name;
  std::string (*write)(const LogEntry& entry);
  std::string_view (*read)(std::string_view text, LogEntry& entry);
  LayoutVersion since = LayoutVersion::kFirst;
};

std::string WriteStart(const LogEntry& entry) { return LocalIsoText(entry.start); }

std::string_view ReadStart(std::string_view text, LogEntry& entry) {
  const std::optional<LocalDateTime> time = ParseLocalIso(text);
  if (!time) return kNotADateAndTime;
  entry.start = *time;
  return {};
}

std::string WriteName(const LogEntry& entry) {
  const std::string_view name = entry.name;
  if (name.find_first_of(",\"\r\n") == std::string_view::npos) return entry.name;
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string_view ReadName(std::string_view text, LogEntry& entry) {
  if (!IsCleanUtf8(text)) return "is not UTF-8 text without control characters";
  entry.name = WithInvisiblesShown(text);
  return {};
}

template <std::int16_t LogEntry::*kMember>
std::string WriteInt16(const LogEntry& entry) {
  return std::to_string(entry.*kMember);
}

template <std::int16_t LogEntry::*kMember>
std::string_view ReadInt16(std::string_view text, LogEntry& entry) {
  const std::optional<long long> value =
      WholeNumber(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
  if (!value) return "is not a whole number from -32768 to 32767";
  entry.*kMember = static_cast<std::int16_t>(*value);
  return {};
}

template <std::int16_t LogEntry::*kMember>
constexpr LogField Int16Field(std::string_view name) {
  return {name, WriteInt16<kMember>, ReadInt16<kMember>};
}

std::string WriteWorkMinutes(const LogEntry& entry) { return ShortestSingleText(entry.workMinutes); }

std::string_view ReadWorkMinutes(std::string_view text, LogEntry& entry) {
  const std::optional<float> value = SingleFromText(text);
  if (!value || !(*value >= 0.0f) || *value > 1000.0f) return "is not a number of minutes";
  entry.workMinutes = *value;
  return {};
}

std::string WriteMove(const LogEntry& entry) {
  switch (entry.move) {
    case LevelMove::kUp:
      return "up";
    case LevelMove::kDown:
      return "down";
    case LevelMove::kSame:
      break;
  }
  return "same";
}

std::string_view ReadMove(std::string_view text, LogEntry& entry) {
  if (text == "up") {
    entry.move = LevelMove::kUp;
  } else if (text == "down") {
    entry.move = LevelMove::kDown;
  } else if (text == "same") {
    entry.move = LevelMove::kSame;
  } else {
    return "is none of up, down and same";
  }
  return {};
}

template <std::int32_t LogEntry::*kMember>
std::string WriteSeconds(const LogEntry& entry) {
  return std::to_string(entry.*kMember);
}

template <std::int32_t LogEntry::*kMember>
std::string_view ReadSeconds(std::string_view text, LogEntry& entry) {
  const std::optional<long long> value = WholeNumber(text, 0, std::numeric_limits<std::int32_t>::max());
  if (!value) return "is not a whole number of seconds";
  entry.*kMember = static_cast<std::int32_t>(*value);
  return {};
}

template <std::int32_t LogEntry::*kMember>
constexpr LogField SecondsField(std::string_view name, LayoutVersion since = LayoutVersion::kFirst) {
  return {name, WriteSeconds<kMember>, ReadSeconds<kMember>, since};
}

// A heart rate that an entry may have or not: empty text for none, and for
// a rate no heart beats, which is no reading (csv_text.h's ReadHeartRate).
template <std::optional<std::int16_t> LogEntry::*kMember>
std::string WriteOptionalRate(const LogEntry& entry) {
  const std::optional<std::int16_t>& value = entry.*kMember;
  return value && IsHeartRate(*value) ? std::to_string(*value) : std::string();
}

template <std::optional<std::int16_t> LogEntry::*kMember>
std::string_view ReadOptionalRate(std::string_view text, LogEntry& entry) {
  if (text.empty()) {
    entry.*kMember = std::nullopt;
    return {};
  }
  if (!ReadHeartRate(text, entry.*kMember)) return "is not a whole number of beats a minute, nor empty";
  return {};
}

template <std::optional<std::int16_t> LogEntry::*kMember>
constexpr LogField OptionalRateField(std::string_view name, LayoutVersion since) {
  return {name, WriteOptionalRate<kMember>, ReadOptionalRate<kMember>, since};
}

// Every field a log line has had, in the order of the line: the one
// description of the log's header and its lines, from which every layout,
// the header of a new log and the reading of a header are derived.
constexpr LogField kFields[] = {
    {"start", WriteStart, ReadStart},
    {"name", WriteName, ReadName},
    Int16Field<&LogEntry::age>("age"),
    Int16Field<&LogEntry::level>("level"),
    Int16Field<&LogEntry::tension>("tension"),
    Int16Field<&LogEntry::rate>("rate"),
    Int16Field<&LogEntry::repetitions>("repetitions"),
    {"work_minutes", WriteWorkMinutes, ReadWorkMinutes},
    Int16Field<&LogEntry::restMinutes>("rest_minutes"),
    Int16Field<&LogEntry::beats15>("beats_15s"),
    Int16Field<&LogEntry::pulseBpm>("pulse_bpm"),
    Int16Field<&LogEntry::zoneLower>("zone_lower"),
    Int16Field<&LogEntry::zoneUpper>("zone_upper"),
    {"level_move", WriteMove, ReadMove},
    Int16Field<&LogEntry::levelAfter>("level_after"),
    Int16Field<&LogEntry::tensionAfter>("tension_after"),
    SecondsField<&LogEntry::lengthSeconds>("length_s"),
    SecondsField<&LogEntry::workSeconds>("work_s", LayoutVersion::kPacedLengths),
    SecondsField<&LogEntry::restSeconds>("rest_s", LayoutVersion::kPacedLengths),
    OptionalRateField<&LogEntry::heartRateAverage>("hr_avg_bpm", LayoutVersion::kHeartRate),
    OptionalRateField<&LogEntry::heartRateMax>("hr_max_bpm", LayoutVersion::kHeartRate),
};
static_assert(std::is_sorted(std::begin(kFields), std::end(kFields),
                             [](const LogField& a, const LogField& b) { return a.since < b.since; }),
              "a later layout only adds fields at the end of the line");

constexpr std::size_t kVersionCount = static_cast<std::size_t>(kNewestVersion) + 1;

// The layout of each version, oldest first: the fields up to the last one
// that version added. A line of an older layout leaves the later fields of
// its entry at their defaults.
constexpr std::array<LogLayout, kVersionCount> kLayouts = [] {
  std::array<LogLayout, kVersionCount> layouts{};
  for (const LogField& field : kFields) {
    for (std::size_t version = static_cast<std::size_t>(field.since); version < kVersionCount; ++version) {
      ++layouts[version].fieldCount;
    }
  }
  return layouts;
}();
constexpr LogLayout kNewestLayout = kLayouts.back();

constexpr std::span<const LogField> FieldsOf(LogLayout layout) { return std::span(kFields).first(layout.fieldCount); }

// The newest layout's names, separated by commas, and a line feed.
constexpr std::size_t kHeaderSize = [] {
  std::size_t size = 0;
  for (const LogField& field : FieldsOf(kNewestLayout)) size += field.name.size() + 1;
  return size;
}();
constexpr std::array<char, kHeaderSize> kHeaderText = [] {
  std::array<char, kHeaderSize> text{};
  std::size_t at = 0;
  for (const LogField& field : FieldsOf(kNewestLayout)) {
    if (at > 0) text[at++] = ',';
    for (const char c : field.name) text[at++] = c;
  }
  text[at] = '\n';
  return text;
}();

// The layout whose field names `line` (without BOM and line end) holds.
std::optional<LogLayout> LayoutOfHeader(std::string_view line) {
  std::vector<std::string> fields;
  std::string error;
  if (!SplitCsvFields(line, fields, error)) return std::nullopt;
  for (const LogLayout& layout : kLayouts) {
    const std::span<const LogField> names = FieldsOf(layout);
    if (std::equal(fields.begin(), fields.end(), names.begin(), names.end(),
                   [](const std::string& field, const LogField& name) { return field == name.name; })) {
      return layout;
    }
  }
  return std::nullopt;
}

bool ReadEntry(std::string_view line, std::span<const LogField> layout, LogEntry& entry, std::string& error) {
  std::vector<std::string> fields;
  if (!SplitCsvLine(line, layout.size(), fields, error)) return false;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const std::string_view why = layout[i].read(fields[i], entry);
    if (!why.empty()) {  // the first fault of the line is the one told
      error = FieldFault(layout[i].name, fields[i], why);
      return false;
    }
  }
  return true;
}

}  // namespace

const std::string_view kLogHeader(kHeaderText.data(), kHeaderText.size());
const LogLayout kNewestLogLayout = kNewestLayout;

std::string LogLine(const LogEntry& entry, LogLayout layout) {
  const std::span<const LogField> fields = FieldsOf(layout);
  std::string line = fields[0].write(entry);
  for (const LogField& field : fields.subspan(1)) {
    line += ',';
    line += field.write(entry);
  }
  return line + '\n';
}

bool IsLogHeader(std::string_view firstLine) {
  const LogStart start = StartOfLog(firstLine, true);
  return start.kind == LogStart::Kind::kLog && start.linesBegin == firstLine.size();  // one line
}

LogStart StartOfLog(std::string_view bytes, bool whole) {
  return StartOfTable(bytes, whole, CsvHeader{kLogHeader, LayoutOfHeader});
}

ParsedLog ParseLog(std::string_view text) {
  ParsedLog log;
  const CsvHeader header{kLogHeader, LayoutOfHeader};
  const std::span<const LogField> layout = FieldsOf(StartOfTable(text, true, header).layout);
  ParsedTable table =
      ParseTable(text, header, kLogbookFileName, "logbook", [&](std::string_view line, std::string& error) {
        LogEntry entry;
        if (!ReadEntry(line, layout, entry, error)) return false;
        log.entries.push_back(std::move(entry));
        return true;
      });
  log.warnings = std::move(table.warnings);
  log.error = std::move(table.error);
  return log;
}

}  // namespace vornak

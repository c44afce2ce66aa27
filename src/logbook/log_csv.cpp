#include "logbook/log_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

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

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::string WriteStart(const LogEntry& entry) { return LocalIsoText(entry.start); }

std::string_view ReadStart(std::string_view text, LogEntry& entry) {
  const std::optional<LocalDateTime> time = ParseLocalIso(text);
  if (!time) return "is not a date and time such as 1990-07-15T09:00:17+02:00";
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

std::string WriteWorkMinutes(const LogEntry& entry) {
  return ShortestSingleText(entry.workMinutes);
}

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

// A field that an entry may have or not: empty text for none.
template <std::optional<std::int16_t> LogEntry::*kMember>
std::string WriteOptionalRate(const LogEntry& entry) {
  const std::optional<std::int16_t>& value = entry.*kMember;
  return value ? std::to_string(*value) : std::string();
}

template <std::optional<std::int16_t> LogEntry::*kMember>
std::string_view ReadOptionalRate(std::string_view text, LogEntry& entry) {
  if (text.empty()) {
    entry.*kMember = std::nullopt;
    return {};
  }
  const std::optional<long long> value = WholeNumber(text, 1, 999);
  if (!value) return "is not a heart rate from 1 to 999, nor empty";
  entry.*kMember = static_cast<std::int16_t>(*value);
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

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// The fields of one line, or an error.
bool SplitFields(std::string_view line, std::vector<std::string>& fields, std::string& error) {
  fields.clear();
  std::size_t at = 0;
  for (;;) {
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      for (;;) {
        if (at >= line.size()) {
          error = "a quoted field has no closing quote";
          return false;
        }
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      if (at < line.size() && line[at] != ',') {
        error = "a quoted field goes on after its closing quote";
        return false;
      }
    } else {
      const std::size_t end = std::min(line.find(',', at), line.size());
      field.assign(line.substr(at, end - at));
      if (field.find('"') != std::string::npos) {
        error = "a field that is not quoted holds a quote";
        return false;
      }
      at = end;
    }
    fields.push_back(std::move(field));
    if (at >= line.size()) return true;
    ++at;  // the comma
  }
}

// The layout whose field names `line` (without BOM and line end) holds.
const LogLayout* LayoutOfHeader(std::string_view line) {
  std::vector<std::string> fields;
  std::string error;
  if (!SplitFields(line, fields, error)) return nullptr;
  for (const LogLayout& layout : kLayouts) {
    const std::span<const LogField> names = FieldsOf(layout);
    if (std::equal(fields.begin(), fields.end(), names.begin(), names.end(),
                   [](const std::string& field, const LogField& name) { return field == name.name; })) {
      return &layout;
    }
  }
  return nullptr;
}

bool ReadEntry(std::string_view line, std::span<const LogField> layout, LogEntry& entry, std::string& error) {
  std::vector<std::string> fields;
  if (!SplitFields(line, fields, error)) return false;
  if (fields.size() != layout.size()) {
    error = std::to_string(layout.size()) + " fields expected, " + std::to_string(fields.size()) + " found";
    return false;
  }
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const std::string_view why = layout[i].read(fields[i], entry);
    if (!why.empty()) {  // the first fault of the line is the one told
      error = "the " + std::string(layout[i].name) + " field \"" + PrintableText(fields[i]) + "\" " + std::string(why);
      return false;
    }
  }
  return true;
}

// One line of a text, without its line end.
struct TextLine {
  std::string_view text;
  bool ended = false;  // a line end follows it
};

// The line that starts at `at`, moving `at` past its line end: CR LF, CR or LF.
TextLine NextLine(std::string_view text, std::size_t& at) {
  const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  const TextLine line{text.substr(at, end - at), end < text.size()};
  at = end;
  if (at == text.size()) return line;
  ++at;
  if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;  // CR LF is one line end
  return line;
}

// Nothing but spaces, tabs and commas: an empty row.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t,") == std::string_view::npos; }

std::string AtLine(int number) { return std::string(kLogbookFileName) + ", line " + std::to_string(number) + ": "; }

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
  LogStart start;
  const std::string_view text = WithoutByteOrderMark(bytes);
  std::size_t at = 0;
  const TextLine header = NextLine(text, at);
  if (!header.ended && !whole) return start;  // a first line longer than any header
  if (const LogLayout* layout = LayoutOfHeader(header.text)) {
    start.kind = LogStart::Kind::kLog;
    start.layout = *layout;
    start.lineEnd = text.substr(header.text.size(), at - header.text.size());
    start.linesBegin = bytes.size() - text.size() + at;
  } else if (!header.ended && kLogHeader.starts_with(header.text)) {
    start.kind = LogStart::Kind::kCutHeader;
    start.headerRest = kLogHeader.substr(header.text.size());
  }
  return start;
}

ParsedLog ParseLog(std::string_view text) {
  ParsedLog log;
  const LogStart start = StartOfLog(text, true);
  if (start.kind != LogStart::Kind::kLog) {
    // An empty file, or one of a byte-order mark alone, is a log without
    // workouts, and tells nothing.
    if (start.kind == LogStart::Kind::kNoLog) {
      log.error = AtLine(1) + "this is not the logbook's header line";
    } else if (start.headerRest.size() < kLogHeader.size()) {
      log.warnings.push_back(AtLine(1) + "the header line is cut short");
    }
    return log;
  }
  const std::span<const LogField> layout = FieldsOf(start.layout);
  std::size_t at = start.linesBegin;
  for (int number = 2; at < text.size(); ++number) {
    const TextLine line = NextLine(text, at);
    if (IsBlank(line.text)) continue;
    LogEntry entry;
    std::string error;
    if (ReadEntry(line.text, layout, entry, error)) {
      log.entries.push_back(std::move(entry));
    } else {
      log.warnings.push_back(AtLine(number) + error);
    }
  }
  return log;
}

}  // namespace vornak

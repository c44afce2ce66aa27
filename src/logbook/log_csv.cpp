#include "logbook/log_csv.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

#include "logbook/internal/iso_time.h"
#include "logbook/utf8_text.h"

namespace vornak {

const std::string_view kLogHeader =
    "start,name,age,level,tension,rate,repetitions,work_minutes,rest_minutes,beats_15s,pulse_bpm,zone_lower,"
    "zone_upper,level_move,level_after,tension_after,length_s\n";

namespace {

constexpr std::size_t kFieldCount = 17;
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "start",       "name",         "age",          "level",         "tension",   "rate",
    "repetitions", "work_minutes", "rest_minutes", "beats_15s",     "pulse_bpm", "zone_lower",
    "zone_upper",  "level_move",   "level_after",  "tension_after", "length_s"};

std::string_view MoveText(LevelMove move) {
  switch (move) {
    case LevelMove::kUp:
      return "up";
    case LevelMove::kDown:
      return "down";
    case LevelMove::kSame:
      break;
  }
  return "same";
}

std::string Quoted(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string RealText(float value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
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

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

class LineReader {
 public:
  LineReader(const std::vector<std::string>& fields, std::string& error) : fields_(fields), error_(error) {}

  std::int16_t Int16(std::size_t index) {
    const std::optional<long long> value =
        WholeNumber(fields_[index], std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    if (!value) Refuse(index, "is not a whole number from -32768 to 32767");
    return static_cast<std::int16_t>(value.value_or(0));
  }
  std::int32_t Seconds(std::size_t index) {
    const std::optional<long long> value = WholeNumber(fields_[index], 0, std::numeric_limits<std::int32_t>::max());
    if (!value) Refuse(index, "is not a whole number of seconds");
    return static_cast<std::int32_t>(value.value_or(0));
  }
  float Minutes(std::size_t index) {
    const std::string& text = fields_[index];
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value >= 0.0f) ||
        value > 1000.0f) {
      Refuse(index, "is not a number of minutes");
    }
    return value;
  }
  LevelMove Move(std::size_t index) {
    const std::string& text = fields_[index];
    if (text == "up") return LevelMove::kUp;
    if (text == "down") return LevelMove::kDown;
    if (text != "same") Refuse(index, "is none of up, down and same");
    return LevelMove::kSame;
  }
  LocalDateTime Start(std::size_t index) {
    const std::optional<LocalDateTime> time = ParseLocalIso(fields_[index]);
    if (!time) Refuse(index, "is not a date and time such as 1990-07-15T09:00:17+02:00");
    return time.value_or(LocalDateTime{});
  }
  std::string Name(std::size_t index) {
    if (!IsCleanUtf8(fields_[index])) Refuse(index, "is not UTF-8 text without control characters");
    return fields_[index];
  }

 private:
  void Refuse(std::size_t index, std::string_view why) {
    if (!error_.empty()) return;  // the first fault of the line is the one told
    error_ = "the " + std::string(kFieldNames[index]) + " field \"" + PrintableText(fields_[index]) + "\" " +
             std::string(why);
  }

  const std::vector<std::string>& fields_;
  std::string& error_;
};

bool ReadEntry(std::string_view line, LogEntry& entry, std::string& error) {
  std::vector<std::string> fields;
  if (!SplitFields(line, fields, error)) return false;
  if (fields.size() != kFieldCount) {
    error = std::to_string(kFieldCount) + " fields expected, " + std::to_string(fields.size()) + " found";
    return false;
  }
  LineReader read(fields, error);
  entry.start = read.Start(0);
  entry.name = read.Name(1);
  entry.age = read.Int16(2);
  entry.level = read.Int16(3);
  entry.tension = read.Int16(4);
  entry.rate = read.Int16(5);
  entry.repetitions = read.Int16(6);
  entry.workMinutes = read.Minutes(7);
  entry.restMinutes = read.Int16(8);
  entry.beats15 = read.Int16(9);
  entry.pulseBpm = read.Int16(10);
  entry.zoneLower = read.Int16(11);
  entry.zoneUpper = read.Int16(12);
  entry.move = read.Move(13);
  entry.levelAfter = read.Int16(14);
  entry.tensionAfter = read.Int16(15);
  entry.lengthSeconds = read.Seconds(16);
  return error.empty();
}

}  // namespace

std::string LogLine(const LogEntry& entry) {
  const auto n = [](int value) { return std::to_string(value); };
  std::string line = LocalIsoText(entry.start);
  for (const std::string& field :
       {Quoted(entry.name), n(entry.age), n(entry.level), n(entry.tension), n(entry.rate), n(entry.repetitions),
        RealText(entry.workMinutes), n(entry.restMinutes), n(entry.beats15), n(entry.pulseBpm), n(entry.zoneLower),
        n(entry.zoneUpper), std::string(MoveText(entry.move)), n(entry.levelAfter), n(entry.tensionAfter),
        std::to_string(entry.lengthSeconds)}) {
    line += ',';
    line += field;
  }
  return line + '\n';
}

ParsedLog ParseLog(std::string_view text) {
  ParsedLog log;
  std::size_t at = 0;
  for (int number = 1;; ++number) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;  // no line end: a write that did not finish
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string error;
    if (number == 1) {
      if (line != kLogHeader.substr(0, kLogHeader.size() - 1)) error = "this is not the logbook's header line";
    } else {
      LogEntry entry;
      if (ReadEntry(line, entry, error)) log.entries.push_back(std::move(entry));
    }
    if (!error.empty()) {
      log.error = std::string(kLogFileName) + ", line " + std::to_string(number) + ": " + error;
      log.entries.clear();
      return log;
    }
  }
  return log;
}

bool IsLogHeader(std::string_view firstLine) {
  if (firstLine.substr(0, 3) == "\xEF\xBB\xBF") firstLine.remove_prefix(3);
  return firstLine == kLogHeader.substr(0, kLogHeader.size() - 1);
}

}  // namespace vornak

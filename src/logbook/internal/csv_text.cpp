/*
 * Splits CSV text into lines and fields and drives the reading of a whole table. ParseTable has
 * StartOfTable judge the first line, starts at the linesBegin it found, and hands each line that
 * is not blank to the caller's `take`, whose error becomes a warning. The field functions serve
 * such callbacks and report faults through `error`. Lines are cut before quotes are looked at, so
 * a quoted field cannot hold a line end.
 */
#include "logbook/internal/csv_text.h"

#include <algorithm>
#include <charconv>

#include "host/heart_rate_measurement.h"
#include "logbook/utf8_text.h"

namespace vornak {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// One line of a text, without its line end.
struct TextLine {
  std::string_view text;
  bool ended = false;  // a line end follows it
};

// The line that starts at `at`, moving `at` past its line end: CR LF, CR or LF.
TextLine NextLine(std::string_view text, std::size_t& at) {
  // With no line end left the search gives npos, which min turns into the text's end: the last
  // line is then returned with `ended` false.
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

std::string AtLine(std::string_view fileName, int number) {
  return std::string(fileName) + ", line " + std::to_string(number) + ": ";
}

}  // namespace

bool SplitCsvFields(std::string_view line, std::vector<std::string>& fields, std::string& error) {
  fields.clear();
  std::size_t at = 0;
  // Each turn takes one field and then a comma or the end. A comma at the end leads to one more
  // turn, so "a," gives two fields, the second empty, and an empty line gives one empty field.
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
          // A doubled quote stands for one quote within the field: "a""b" in quotes reads as a"b.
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

bool SplitCsvLine(std::string_view line, std::size_t count, std::vector<std::string>& fields, std::string& error) {
  if (!SplitCsvFields(line, fields, error)) return false;
  if (fields.size() == count) return true;
  error = std::to_string(count) + " fields expected, " + std::to_string(fields.size()) + " found";
  return false;
}

std::string FieldFault(std::string_view name, std::string_view text, std::string_view why) {
  return "the " + std::string(name) + " field \"" + PrintableText(text) + "\" " + std::string(why);
}

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end must be checked too:
  // "12x" is refused, as is a number too large for long long.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool ReadHeartRate(std::string_view text, std::optional<std::int16_t>& rate) {
  // The form is checked apart from the range, so that a refusal by WholeNumber below can only mean
  // a rate out of range, even for thirty digits or "-5".
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // Too large for any number type is as far from a heart's rate as 32767.
  const std::optional<long long> bpm = WholeNumber(text, kSlowestHeartRateBpm, kFastestHeartRateBpm);
  // "128" gives 128; "32767" gives none, yet the result is still true, so a caller has to look at
  // both.
  rate = bpm ? std::optional<std::int16_t>(static_cast<std::int16_t>(*bpm)) : std::nullopt;
  return true;
}

bool FieldsAre(std::string_view line, std::span<const std::string_view> names) {
  std::vector<std::string> fields;
  std::string error;
  return SplitCsvFields(line, fields, error) && std::equal(fields.begin(), fields.end(), names.begin(), names.end());
}

LogStart StartOfTable(std::string_view bytes, bool whole, const CsvHeader& header) {
  LogStart start;
  const std::string_view text = WithoutByteOrderMark(bytes);
  std::size_t at = 0;
  const TextLine first = NextLine(text, at);
  if (!first.ended && !whole) return start;  // a first line longer than any header
  // A complete header that lacks only its line end is taken here as well, with an empty lineEnd.
  if (const std::optional<LogLayout> layout = header.layoutOf(first.text)) {
    start.kind = LogStart::Kind::kLog;
    start.layout = *layout;
    start.lineEnd = text.substr(first.text.size(), at - first.text.size());
    // `at` counts from behind the byte-order mark, so the mark's length is added back. For
    // "start,second,bpm" with CR LF after a mark, that is 3 + 18 = 21.
    start.linesBegin = bytes.size() - text.size() + at;
  } else if (!first.ended && header.newest.starts_with(first.text)) {
    start.kind = LogStart::Kind::kCutHeader;
    // After "start,sec" the rest is "ond,bpm" and the line end; for an empty text it is the whole
    // header.
    start.headerRest = header.newest.substr(first.text.size());
  }
  return start;
}

ParsedTable ParseTable(std::string_view text, const CsvHeader& header, std::string_view fileName, std::string_view what,
                       const std::function<bool(std::string_view line, std::string& error)>& take) {
  ParsedTable table;
  const LogStart start = StartOfTable(text, true, header);
  if (start.kind != LogStart::Kind::kLog) {
    // An empty file, or one of a byte-order mark alone, is a table without
    // lines, and tells nothing.
    if (start.kind == LogStart::Kind::kNoLog) {
      table.error = AtLine(fileName, 1) + "this is not the " + std::string(what) + "'s header line";
    } else if (start.headerRest.size() < header.newest.size()) {
      // A rest shorter than the header shows that some of it was there, which tells a cut file
      // from an empty one.
      table.warnings.push_back(AtLine(fileName, 1) + "the header line is cut short");
    }
    return table;
  }
  std::size_t at = start.linesBegin;
  for (int number = 2; at < text.size(); ++number) {
    const TextLine line = NextLine(text, at);
    if (IsBlank(line.text)) continue;
    std::string error;
    if (!take(line.text, error)) table.warnings.push_back(AtLine(fileName, number) + error);
  }
  return table;
}

}  // namespace vornak

// The text of the program's CSV tables (the workout log and the heart-rate
// file): how their lines and fields are split, and how a file's first bytes
// and its lines are read, whichever table it is.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/table_start.h"

namespace vornak {

// The fields of one line without its line end; false with `error` set when
// its quotes are not as CSV has them.
bool SplitCsvFields(std::string_view line, std::vector<std::string>& fields, std::string& error);

// The same for a line of `count` fields: false, with `error` saying so,
// when it has another number of them.
bool SplitCsvLine(std::string_view line, std::size_t count, std::vector<std::string>& fields, std::string& error);

// What a reader tells of a field's `text` that is no value of field `name`:
// the field `why` is not, the text shown as printable text.
std::string FieldFault(std::string_view name, std::string_view text, std::string_view why);

// What a date and time field that is none is not.
inline constexpr std::string_view kNotADateAndTime = "is not a date and time such as 1990-07-15T09:00:17+02:00";

// A decimal whole number from `low` to `high` and nothing else.
std::optional<long long> WholeNumber(std::string_view text, long long low, long long high);

// A heart-rate field of either table (without the log's "or empty"): a
// decimal whole number, else false. `rate` gets the number where a heart can
// beat it (host/heart_rate_measurement.h), and none where not: a strap's
// glitch that earlier versions wrote (32767 for a 16-bit 0xFFFF) is no
// reading, and never costs its line.
bool ReadHeartRate(std::string_view text, std::optional<std::int16_t>& rate);

// What a heart-rate field that is no whole number is not.
inline constexpr std::string_view kNotAHeartRate = "is not a whole number of beats a minute";

// A table's header: the one a new file gets (with its line end), and which
// layout a first line (without byte-order mark and line end) names, if any.
struct CsvHeader {
  std::string_view newest;
  std::optional<LogLayout> (*layoutOf)(std::string_view line);
};

// Whether the fields of `line` are exactly `names`, each quoted or not.
bool FieldsAre(std::string_view line, std::span<const std::string_view> names);

// What the first bytes of a file tell of it as the table of `header`; see
// StartOfLog.
LogStart StartOfTable(std::string_view bytes, bool whole, const CsvHeader& header);

// Reads the lines of a table's `text` after its header: `take` reads each
// line that is not blank (nothing but spaces, tabs and commas) into its
// result, or says why it cannot. A damaged line is left out with a warning
// that names `fileName` and the line. An error, and no line read, when the
// text does not begin with the header: `what` names the table in it.
struct ParsedTable {
  std::vector<std::string> warnings;
  std::string error;
};
ParsedTable ParseTable(std::string_view text, const CsvHeader& header, std::string_view fileName, std::string_view what,
                       const std::function<bool(std::string_view line, std::string& error)>& take);

}  // namespace vornak

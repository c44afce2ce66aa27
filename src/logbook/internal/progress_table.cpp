/*
 * Lays out the newest workouts as lines of fixed-width text under a title. ProgressTable chooses
 * the wide or the narrow layout once, and Line applies it to the headings and to each workout's
 * Row, so that both stay aligned. RowOf turns the values into text first, which leaves Line with
 * strings to pad. Entries are expected oldest first, as the newest are taken from the end.
 */
#include "logbook/internal/progress_table.h"

#include <algorithm>
#include <cstdio>

#include "host/cp437.h"
#include "logbook/utf8_text.h"

namespace vornak {
namespace {

// Every field fits from this width on.
constexpr int kFullTableColumns = 73;

std::string DateText(const LocalDateTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
  return text;
}

std::string MoveWord(LevelMove move) {
  return move == LevelMove::kUp ? "up" : move == LevelMove::kDown ? "down" : "same";
}

// The fields of one line of the table, as text.
struct Row {
  std::string date, time, level, tension, rate, reps, work, rest, pulse, zone, move, length;
};

// The full widths add up to 62, with 11 spaces between them: the 73 of kFullTableColumns, which
// must follow any change here. The narrow layout takes 35. A field longer than its width is not
// cut but pushes the rest of the line to the right.
std::string Line(const Row& r, bool full) {
  char text[160];
  if (full) {
    std::snprintf(text, sizeof text, "%-10s %-5s %5s %4s %4s %4s %4s %4s %5s %-7s %-4s %6s", r.date.c_str(),
                  r.time.c_str(), r.level.c_str(), r.tension.c_str(), r.rate.c_str(), r.reps.c_str(), r.work.c_str(),
                  r.rest.c_str(), r.pulse.c_str(), r.zone.c_str(), r.move.c_str(), r.length.c_str());
  } else {
    std::snprintf(text, sizeof text, "%-10s %5s %5s %-7s %-4s", r.date.c_str(), r.level.c_str(), r.pulse.c_str(),
                  r.zone.c_str(), r.move.c_str());
  }
  std::string line = text;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

const Row kHead = {"Date", "Time", "Level", "Tens", "Rate", "Reps", "Work", "Rest", "Pulse", "Zone", "Move", "Length"};

Row RowOf(const LogEntry& e) {
  char time[8], work[16], zone[16], length[16];
  std::snprintf(time, sizeof time, "%02d:%02d", e.start.hour, e.start.minute);
  // %g drops needless zeros: 20 minutes give "20", 12.5 give "12.5".
  std::snprintf(work, sizeof work, "%g", static_cast<double>(e.workMinutes));
  std::snprintf(zone, sizeof zone, "%d-%d", e.zoneLower, e.zoneUpper);
  // Minutes run on past an hour: 3725 seconds give "62:05".
  std::snprintf(length, sizeof length, "%d:%02d", e.lengthSeconds / 60, e.lengthSeconds % 60);
  const auto n = [](int value) { return std::to_string(value); };
  return {DateText(e.start), time,          n(e.level), n(e.tension),     n(e.rate), n(e.repetitions), work,
          n(e.restMinutes),  n(e.pulseBpm), zone,       MoveWord(e.move), length};
}

// "Workouts of NAME", then the count and the dates, each cut to `columns`.
std::string Title(const std::vector<LogEntry>& entries, std::size_t shown, int columns, bool unicode) {
  // Cuts between characters rather than bytes, so a UTF-8 sequence in a name is not split.
  const auto fitted = [columns](std::u32string line) {
    line.resize(std::min(line.size(), static_cast<std::size_t>(columns)));
    std::string text;
    for (const char32_t c : line) AppendUtf8(text, c);
    return text + "\n";
  };
  const std::string& name = entries.back().name;
  std::string first = "Workouts";
  if (!name.empty()) first += " of " + (unicode ? name : AsciiOnly(name));
  std::string second = std::to_string(entries.size()) + " logged, " + DateText(entries.front().start) + " to " +
                       DateText(entries.back().start);
  const std::string last = ", the last " + std::to_string(shown) + " below";
  // Added only where it fits whole. With 120 workouts the line has 36 characters and this adds 19,
  // so it takes 55 columns.
  if (shown < entries.size() && second.size() + last.size() <= static_cast<std::size_t>(columns)) second += last;
  return fitted(Utf8Characters(first)) + fitted(Utf8Characters(second));
}

}  // namespace

std::string ProgressTable(const std::vector<LogEntry>& entries, int columns, bool unicode) {
  const bool full = columns >= kFullTableColumns;
  const std::size_t shown = std::min(entries.size(), kTableRows);
  std::string table = Title(entries, shown, columns, unicode);
  table += Line(kHead, full);
  // `shown` is at most the size, so the subtraction cannot wrap: 20 entries start at index 5.
  for (std::size_t i = entries.size() - shown; i < entries.size(); ++i) table += Line(RowOf(entries[i]), full);
  return table;
}

}  // namespace vornak

#include "logbook/internal/progress_chart.h"

#include <algorithm>
#include <cstdio>

#include "logbook/internal/chart_scale.h"

namespace vornak {
namespace {

constexpr int kMinColumns = 40;
constexpr int kAxisColumns = 5;  // "180 |"
// Ten steps between the top and the bottom of the pulse axis, so that its
// middle row stands exactly for the middle value; a row for each level.
constexpr int kPulseRows = 11;
constexpr int kLevelRows = 10;
constexpr int kMaxColumnsPerWorkout = 3;

struct Glyphs {
  const char* pulse;
  const char* zone;
  const char* level;
  const char* axis;
  const char* corner;
  const char* rule;
};

constexpr Glyphs kUnicode = {"\u25CF", "\u2591", "\u2588", "\u2502", "\u2514", "\u2500"};
constexpr Glyphs kAscii = {"*", ":", "#", "|", "+", "-"};

// A grid of cells, each one character (of one or more bytes).
using Grid = std::vector<std::vector<const char*>>;

std::string Label(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d ", value);
  return text;
}

// The row of value `v` on a pulse axis from `scale.high` (row 0) down to
// `scale.low` (the last row).
int PulseRow(const PulseScale& scale, int v) {
  const double share = static_cast<double>(scale.high - std::clamp(v, scale.low, scale.high)) /
                       static_cast<double>(scale.high - scale.low);
  return static_cast<int>(share * (kPulseRows - 1) + 0.5);
}

// The value row `row` stands for: the axis's steps are a tenth of its span,
// a multiple of 10, so every row's value is whole.
int PulseOfRow(const PulseScale& scale, int row) {
  return scale.high - row * (scale.high - scale.low) / (kPulseRows - 1);
}

std::string Rendered(const Grid& grid, const std::vector<std::string>& labels, const Glyphs& glyphs) {
  std::string text;
  for (std::size_t r = 0; r < grid.size(); ++r) {
    std::string line = labels[r] + glyphs.axis;
    for (const char* cell : grid[r]) line += cell;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

std::string BottomRule(int width, const Glyphs& glyphs) {
  std::string line = "    ";
  line += glyphs.corner;
  for (int i = 0; i < width; ++i) line += glyphs.rule;
  return line + "\n";
}

std::string MonthDay(const LocalDateTime& t) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d-%02d", t.month, t.day);
  return text;
}

}  // namespace

std::string ProgressChart(const std::vector<LogEntry>& entries, int columns, bool unicode) {
  const Glyphs& glyphs = unicode ? kUnicode : kAscii;
  const int plotWidth = std::max(columns, kMinColumns) - kAxisColumns;
  const std::span<const LogEntry> shown = NewestEntries(entries, static_cast<std::size_t>(plotWidth));
  const int count = static_cast<int>(shown.size());
  const int cell = std::clamp(plotWidth / count, 1, kMaxColumnsPerWorkout);
  const int width = cell * count;
  const PulseScale scale = ScaleOf(shown);

  Grid pulse(kPulseRows, std::vector<const char*>(static_cast<std::size_t>(width), " "));
  Grid level(kLevelRows, std::vector<const char*>(static_cast<std::size_t>(width), " "));
  for (int i = 0; i < count; ++i) {
    const LogEntry& e = shown[static_cast<std::size_t>(i)];
    const auto column = [&](int k) { return static_cast<std::size_t>(i * cell + k); };
    for (int r = PulseRow(scale, e.zoneUpper); r <= PulseRow(scale, e.zoneLower); ++r) {
      for (int k = 0; k < cell; ++k) pulse[static_cast<std::size_t>(r)][column(k)] = glyphs.zone;
    }
    pulse[static_cast<std::size_t>(PulseRow(scale, e.pulseBpm))][column(cell / 2)] = glyphs.pulse;
    const int barWidth = cell > 1 ? cell - 1 : 1;
    for (int r = kLevelRows - ChartLevel(e); r < kLevelRows; ++r) {
      for (int k = 0; k < barWidth; ++k) level[static_cast<std::size_t>(r)][column(k)] = glyphs.level;
    }
  }

  std::vector<std::string> pulseLabels(kPulseRows, "    ");
  for (const int row : {0, kPulseRows / 2, kPulseRows - 1}) {
    pulseLabels[static_cast<std::size_t>(row)] = Label(PulseOfRow(scale, row));
  }
  // Each row is labelled with the level it stands for: 10 at the top, 1 at
  // the bottom.
  std::vector<std::string> levelLabels(kLevelRows, "    ");
  for (const int value : {10, 5, 1}) levelLabels[static_cast<std::size_t>(kLevelRows - value)] = Label(value);

  std::string chart = "Pulse after each workout, and the zone\n";
  chart += Rendered(pulse, pulseLabels, glyphs);
  chart += BottomRule(width, glyphs);
  chart += "Level\n";
  chart += Rendered(level, levelLabels, glyphs);
  chart += BottomRule(width, glyphs);
  std::string dates = "     " + MonthDay(shown.front().start);
  const std::string last = MonthDay(shown.back().start);
  if (count > 1 && width >= 12) dates += std::string(static_cast<std::size_t>(width - 10), ' ') + last;
  chart += dates + "\n";
  chart += std::string("     ") + glyphs.pulse + " beats a minute  " + glyphs.zone + " zone  " + glyphs.level +
           " level\n";
  return chart;
}

}  // namespace vornak

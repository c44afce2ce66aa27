/*
 * Holds the level and zone figures and looks them up. FillTables must run before the lookups,
 * which read the program's tables and not the constants here. Both lookups accept values outside
 * the tables and fall back to an existing row.
 */
#include "training/internal/training_tables.h"

#include <algorithm>

#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

// Repetitions, work minutes and rest minutes of levels 1 to 10.
constexpr std::array<std::array<float, 3>, 10> kLevels = {{
    {5, 1, 1},
    {5, 1.5f, 1},
    {5, 2, 1},
    {4, 3, 1},
    {4, 4, 1},
    {3, 5, 1},
    {2, 7, 1},
    {2, 10, 1},
    {1, 12, 0},
    {1, 15, 0},
}};

// Age, then 70 % and 90 % of (220 - age), halves up.
constexpr std::array<std::array<std::int16_t, 3>, 12> kZones = {{
    {15, 144, 185},
    {20, 140, 180},
    {25, 137, 176},
    {30, 133, 171},
    {35, 130, 167},
    {40, 126, 162},
    {45, 123, 158},
    {50, 119, 153},
    {55, 116, 149},
    {60, 112, 144},
    {65, 109, 140},
    {70, 105, 135},
}};

}  // namespace

// Rows are shifted by one so that level 1 sits at index 1; row 0 is left untouched.
void FillTables(TrainingTables& tables) {
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    tables.levels[i + 1] = LevelRow{kLevels[i][0], kLevels[i][1], kLevels[i][2]};
  }
  for (std::size_t i = 0; i < kZones.size(); ++i) {
    tables.zones[i + 1] = ZoneRow{kZones[i][0], kZones[i][1], kZones[i][2]};
  }
}

void DeriveWorkout(const TrainingTables& tables, std::int16_t level, std::int16_t& repetitions, float& work,
                   std::int16_t& rest) {
  const bool inTable = level >= 0 && static_cast<std::size_t>(level) < tables.levels.size();
  // A negative or too high level takes row 0, so the index never leaves the table.
  const LevelRow& row = tables.levels[inTable ? static_cast<std::size_t>(level) : 0];
  repetitions = RoundToInteger(row.repetitions);
  work = row.workMinutes;
  rest = RoundToInteger(row.restMinutes);
}

void LookUpZone(const TrainingTables& tables, std::int16_t age, std::int16_t& lower, std::int16_t& upper) {
  // Ages go down to a multiple of five: 23 / 5 - 2 = 2, the row for 20. Ages below 15 get row 0,
  // and high ages stop at the last row.
  const int row = std::clamp(age / 5 - 2, 0, static_cast<int>(tables.zones.size()) - 1);
  lower = tables.zones[static_cast<std::size_t>(row)].lower;
  upper = tables.zones[static_cast<std::size_t>(row)].upper;
}

}  // namespace vornak

// The training method's two tables: the workout of each level, and the
// target pulse zone of each age group.
#pragma once

#include <array>
#include <cstdint>

namespace vornak {

struct LevelRow {
  float repetitions = 0.0f;
  float workMinutes = 0.0f;
  float restMinutes = 0.0f;
};

struct ZoneRow {
  std::int16_t age = 0;
  std::int16_t lower = 0;  // beats per minute
  std::int16_t upper = 0;
};

// Row 0 of each table stays all zero.
struct TrainingTables {
  std::array<LevelRow, 11> levels{};
  std::array<ZoneRow, 13> zones{};
};

// Fills levels 1 to 10, then zones 1 to 12.
void FillTables(TrainingTables& tables);

// The workout of `level`. A level outside 0 to 10 (a damaged profile) gets
// row 0: no workout.
void DeriveWorkout(const TrainingTables& tables, std::int16_t level, std::int16_t& repetitions, float& work,
                   std::int16_t& rest);

// The zone of `age`: row age / 5 - 2, the nearest row for ages the table
// does not reach (below 10: row 0; 75 and above: row 12).
void LookUpZone(const TrainingTables& tables, std::int16_t age, std::int16_t& lower, std::int16_t& upper);

}  // namespace vornak

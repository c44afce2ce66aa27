// The chart picture of a log of one workout: the reading is seen.
#include "logbook/internal/chart_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "logbook/internal/progress_chart.h"
#include "platform/pc_colours.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

LogEntry OneWorkout(std::int16_t pulse) {
  LogEntry e;
  e.name = "Anna";
  e.level = 1;
  e.levelAfter = 1;
  e.pulseBpm = pulse;
  e.zoneLower = 126;
  e.zoneUpper = 162;
  return e;
}

// A lone reading is a mark of its own size, not a dot of a few pixels, with
// its value beside it; in the zone white, off it red.
TEST(ChartPicture, ALoneWorkoutIsSeen) {
  for (const auto& [pulse, colour] : {std::pair<std::int16_t, std::uint8_t>{140, pc_colour::kBrightWhite},
                                      std::pair<std::int16_t, std::uint8_t>{176, pc_colour::kLightRed}}) {
    SCOPED_TRACE(pulse);
    const IndexedImage image = ChartPicture({OneWorkout(pulse)}, test::RealGraphicsFont());
    // The plot area only: the legend has swatches of the same colours.
    const auto plot = image.colours.begin() + 2 * 20 * image.width;
    const auto plotEnd = image.colours.begin() + 2 * 132 * image.width;
    const auto marked = std::count(plot, plotEnd, colour);
    EXPECT_GE(marked, 13 * 7 * 2 + 2 * 8) << "the mark and the digits of its value";
  }
}

// The text chart labels each row with the value it stands for: the pulse
// axis's middle row its middle value, the level axis 10, 5 and 1.
TEST(ProgressChart, RowsAreLabelledWithTheirValues) {
  const std::string chart = ProgressChart({OneWorkout(140)}, 80, false);
  for (const char* label : {"170 |", "145 |", "120 |", " 10 |", "  5 |", "  1 |#"}) {
    EXPECT_NE(chart.find(label), std::string::npos) << label << "\n" << chart;
  }
}

}  // namespace
}  // namespace vornak

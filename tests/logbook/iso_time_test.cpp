// Local times with their UTC offset, as the log writes them, and the same
// instants in UTC, as the export writes them.
#include "logbook/internal/iso_time.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

// Every row is checked in both directions, writing the local text and reading it back, and then as
// UTC, which takes the offset away from the local time: 01:30 at +120 minutes is 23:30 of the day
// before.
TEST(IsoTime, LocalTextsReadBackAndTurnIntoUtc) {
  struct Case {
    LocalDateTime local;
    std::string text;
    std::string utc;
  };
  // The rows carry over a day, a year and the leap day of 2000, with offsets of half hours on both
  // sides of UTC.
  const Case cases[] = {
      {{1990, 7, 15, 9, 0, 19, 0}, "1990-07-15T09:00:19+00:00", "1990-07-15T09:00:19Z"},
      {{1990, 7, 15, 1, 30, 0, 120}, "1990-07-15T01:30:00+02:00", "1990-07-14T23:30:00Z"},
      {{1990, 12, 31, 20, 0, 0, -300}, "1990-12-31T20:00:00-05:00", "1991-01-01T01:00:00Z"},
      {{2000, 3, 1, 4, 0, 0, 570}, "2000-03-01T04:00:00+09:30", "2000-02-29T18:30:00Z"},
      {{2026, 1, 1, 0, 0, 0, -570}, "2026-01-01T00:00:00-09:30", "2026-01-01T09:30:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocalIsoText(c.local), c.text);
    EXPECT_EQ(ParseLocalIso(c.text), c.local);
    EXPECT_EQ(UtcIsoText(c.local), c.utc);
  }
  // 23:59:00 plus 61 seconds passes midnight by one second, so the date must move too.
  EXPECT_EQ(UtcIsoText(UtcPlusSeconds({1990, 7, 15, 23, 59, 0, 0}, 61)), "1990-07-16T00:00:01Z");
}

TEST(IsoTime, TextsThatAreNoTimeAreRefused) {
  // Apart from the empty text, each differs from a good one in a single place, so a refusal points
  // at one rule; the year 199O ends in a letter.
  for (const char* text : {"", "1990-07-15 09:00:19+00:00", "1990-07-15T09:00:19Z", "1990-07-15T09:00:19+0000",
                           "1990-02-29T09:00:19+00:00", "1990-13-01T09:00:19+00:00", "1990-07-15T24:00:00+00:00",
                           "1990-07-15T09:60:00+00:00", "1990-07-15T09:00:19+19:00", "1990-07-15T09:00:19+01:60",
                           "199O-07-15T09:00:19+00:00", "1990-07-15T09:00:19+00:00 "}) {
    EXPECT_FALSE(ParseLocalIso(text).has_value()) << text;
  }
  // 2000 is a leap year and 1990 is not, so the refusal of 29 February above comes from the year.
  EXPECT_TRUE(ParseLocalIso("2000-02-29T09:00:19+00:00").has_value());
}

}  // namespace
}  // namespace vornak

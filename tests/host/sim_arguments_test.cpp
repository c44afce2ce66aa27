// The simulator runner's command line.
#include "host/sim/sim_arguments.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

// The script path stands between the options, and the word after --start or --tones belongs to
// that option, so neither the date nor "t.log" counts as a second script.
TEST(SimArguments, OptionsInAnyOrderAroundTheScript) {
  SimArguments parsed;
  std::string error;
  ASSERT_TRUE(ParseSimArguments(
      {"--heart-rate", "run.sim", "--start", "2026-12-25 07:30:05.50", "--tones", "t.log", "--realtime"}, parsed,
      error))
      << error;
  EXPECT_EQ(parsed.scriptPath, "run.sim");
  EXPECT_TRUE(parsed.heartRate);
  EXPECT_TRUE(parsed.realtime);
  EXPECT_EQ(parsed.tonesPath, "t.log");
  EXPECT_EQ(parsed.start.year, 2026);
  EXPECT_EQ(parsed.start.second, 5);
  EXPECT_EQ(parsed.start.hundredth, 50);
  // Without options: the virtual clock, no strap, the default start.
  ASSERT_TRUE(ParseSimArguments({"-"}, parsed, error)) << error;
  // The same object is parsed into again, so these values also show that a parse resets what an
  // earlier one set: both flags fall from true to false and the year goes from 2026 to 1990.
  EXPECT_EQ(parsed.scriptPath, "-");
  EXPECT_FALSE(parsed.heartRate);
  EXPECT_FALSE(parsed.realtime);
  EXPECT_EQ(parsed.start.year, 1990);
  EXPECT_EQ(parsed.start.hour, 9);
}

TEST(SimArguments, CommandLinesThatDoNotFitAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // An option without its value is itself the unexpected argument, and a value joined by "=" is
  // not split off. 1990 is in range but no leap year, so its 29 February is refused.
  const Case cases[] = {
      {{}, "no script given"},
      {{"--heart-rate"}, "no script given"},
      {{"a.sim", "b.sim"}, "unexpected argument 'b.sim'"},
      {{"--heart-rate=1", "a.sim"}, "unexpected argument '--heart-rate=1'"},
      {{"a.sim", "--tones"}, "unexpected argument '--tones'"},
      {{"--start", "1979-12-31 23:59:59", "a.sim"},
       "--start needs \"YYYY-MM-DD HH:MM:SS.hh\" between 1980 and 2099, got '1979-12-31 23:59:59'"},
      {{"--start", "1990-02-29 09:00:00", "a.sim"},
       "--start needs \"YYYY-MM-DD HH:MM:SS.hh\" between 1980 and 2099, got '1990-02-29 09:00:00'"},
  };
  for (const Case& c : cases) {
    SimArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseSimArguments(c.arguments, parsed, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace vornak

#include "support/fatal_end.h"

#include <gtest/gtest.h>

#include "support/screen_reading.h"

namespace vornak::test {

void ExpectFatalEnd(const ProgramRun& run, std::string_view message) {
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<ScreenDump> screens = ReadScreens(run.output);
  ASSERT_GE(screens.size(), 2u) << "no report waited for its key:\n" << run.output;
  const ScreenDump& first = screens[screens.size() - 2];
  const ScreenDump& later = screens.back();
  EXPECT_TRUE(ShowsFatalReport(first, message)) << "expected '" << message << "':\n" << first.Text();
  EXPECT_TRUE(ShowsFatalReport(later, message)) << later.Text();
  EXPECT_GE(later.at_s - first.at_s, 599.999);
}

}  // namespace vornak::test

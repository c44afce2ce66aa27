/*
 * Runs a piece of code, or reads the output of a whole scripted run, to tell whether the program
 * stopped through its fatal report. EndOf turns the thrown ProgramEnd into a value and FailureOf
 * reduces that to a text; ExpectFatalEnd works from the screens dumped in the run's output
 * instead.
 */
#include "support/fatal_end.h"

#include <gtest/gtest.h>

#include "platform/console/program_finish.h"
#include "support/screen_reading.h"

namespace vornak::test {

std::optional<ProgramEnd> EndOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}

std::string FailureOf(const std::function<void()>& call) {
  const std::optional<ProgramEnd> end = EndOf(call);
  if (!end) return "no failure: it returned";
  if (end->reason != EndReason::kFatal) return "no failure: another end of the program";
  return end->message;
}

void ExpectFatalEnd(const ProgramRun& run, std::string_view message) {
  EXPECT_EQ(run.status, kFatalEndStatus) << run.output;
  const std::vector<ScreenDump> screens = ReadScreens(run.output);
  ASSERT_GE(screens.size(), 2u) << "no report waited for its key:\n" << run.output;
  // The script dumps the screen before and after its wait, so the last two dumps are the pair to
  // compare. The ASSERT_GE above returns early when there are fewer, which keeps this index from
  // wrapping.
  const ScreenDump& first = screens[screens.size() - 2];
  const ScreenDump& later = screens.back();
  EXPECT_TRUE(ShowsFatalReport(first, message)) << "expected '" << message << "':\n" << first.Text();
  EXPECT_TRUE(ShowsFatalReport(later, message)) << later.Text();
  // The script waits 600 seconds between the dumps; the bound leaves a millisecond of slack.
  EXPECT_GE(later.at_s - first.at_s, 599.999);
}

}  // namespace vornak::test

// The end through the fatal report, as a test of one operation and as a
// whole-program test see it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program_end.h"
#include "support/program_run.h"

namespace vornak::test {

// How `call` ended the program; none when it returned.
std::optional<ProgramEnd> EndOf(const std::function<void()>& call);

// The message of the fatal report `call` ended the program with, for an
// EXPECT_EQ against the message; when it returned or ended otherwise, a text
// that says so and is no message.
std::string FailureOf(const std::function<void()>& call);

// Script lines for the report: awaited, shown twice ten minutes apart (it
// waits for its key however long), then the key that ends the run.
inline const std::string kAwaitReport = "until Hit any key to return to system\nscreen\nwait 600\nscreen\nkey Enter\n";

// Expects the run of a script ending in kAwaitReport to have ended through
// the report of `message`, after its key, with exit status 0.
void ExpectFatalEnd(const ProgramRun& run, std::string_view message);

}  // namespace vornak::test

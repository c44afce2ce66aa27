// Parts of a test that must not touch the test process itself run in a
// child process of their own: another user, a mount table of its own, a
// figure of peak memory that earlier tests did not set.
#pragma once

#include <functional>
#include <string>

namespace vornak::test {

// The exit code of a child whose set-up this machine does not allow (no
// privilege to drop, no mount namespace); its report says why.
inline constexpr int kChildCannotSetUp = 77;

struct ChildOutcome {
  int exitCode = -1;       // -1 when a signal ended the child
  int signal = 0;          // the signal that ended it, else 0
  std::string report;      // everything the child put into its report
  long peakMemoryKiB = 0;  // the child's largest resident set
};

// Runs `body` in a forked child and waits for it to end. The child ends with
// the code `body` returns and never returns into the test, so nothing of the
// test (a fixture, a temporary folder) is torn down twice. An exception out
// of `body` ends the child with code 70, its text in the report.
ChildOutcome RunInChild(const std::function<int(std::string& report)>& body);

}  // namespace vornak::test

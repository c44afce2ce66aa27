#include "host/window/internal/child_answer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>

#include "support/child_process.h"

namespace vornak {
namespace {

using namespace std::chrono_literals;
using Outcome = ChildAnswer::Outcome;

// What the asked child tells the test beside its answer: its process id
// first, then "survived" if it is still there when it should long have been
// killed. The test's end of the pipe shows the child's end, as every copy of
// the writing end is gone then.
class ChildReport {
 public:
  ChildReport() { EXPECT_EQ(pipe(fds_.data()), 0); }
  ~ChildReport() {
    for (const int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  ChildReport(const ChildReport&) = delete;
  ChildReport& operator=(const ChildReport&) = delete;

  // In the child: notes its process id.
  void NotePid() const { Write(std::to_string(getpid()) + "\n"); }
  // In the child: blocks far longer than any test waits for it, then says so.
  [[noreturn]] void HangOn() const {
    poll(nullptr, 0, 10'000);
    Write("survived\n");
    _exit(0);
  }

  // In the test, once the child has been asked: everything the child
  // noted, read until every child holding the pipe has ended.
  std::string ReadToEnd() {
    close(fds_[1]);
    fds_[1] = -1;
    std::string text;
    std::array<char, 256> block{};
    for (;;) {
      const ssize_t n = read(fds_[0], block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return text;
      text.append(block.data(), static_cast<std::size_t>(n));
    }
  }

 private:
  void Write(const std::string& text) const { EXPECT_EQ(write(fds_[1], text.data(), text.size()), ssize_t(text.size())); }

  std::array<int, 2> fds_{-1, -1};
};

pid_t PidIn(const std::string& report) { return static_cast<pid_t>(std::stol(report)); }

// Gone, and reaped: not even a zombie is left of it.
bool Reaped(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

TEST(ChildAnswer, TheAnswerComesBackWhole) {
  struct Case {
    const char* what;
    std::uint8_t code;
    std::string text;
  };
  // More than a pipe holds: the asker reads while the child writes.
  const Case cases[] = {
      {"a code alone", 0, ""},
      {"a code and a line", 1, "no display is there"},
      {"the largest code", 255, "x"},
      {"a megabyte of text", 2, std::string(1 << 20, 'm')},
      {"text with NUL bytes", 3, std::string("a\0b\0", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildAnswer answer = AskChild(
        [&c](std::string& text) {
          text = c.text;
          return c.code;
        },
        20s);
    ASSERT_EQ(answer.outcome, Outcome::kAnswered) << answer.text;
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.text, c.text);
  }
}

TEST(ChildAnswer, AChildThatNeverAnswersIsKilledAndReapedAtTheLimit) {
  ChildReport report;
  const ChildAnswer answer = AskChild(
      [&report](std::string&) -> std::uint8_t {
        report.NotePid();
        report.HangOn();
      },
      100ms);
  EXPECT_EQ(answer.outcome, Outcome::kSilent);
  const std::string noted = report.ReadToEnd();
  ASSERT_FALSE(noted.empty());
  EXPECT_EQ(noted.find("survived"), std::string::npos) << "the child was not killed";
  EXPECT_TRUE(Reaped(PidIn(noted))) << "the child was not reaped";
}

TEST(ChildAnswer, AChildThatEndsWithoutAnAnswerSaysHow) {
  struct Case {
    const char* what;
    ChildQuestion question;
    const char* why;
  };
  const Case cases[] = {
      {"an exit", [](std::string&) -> std::uint8_t { _exit(3); }, "it ended with status 3 without an answer"},
      {"a signal", [](std::string&) -> std::uint8_t { raise(SIGKILL); return 0; },
       "it ended by signal 9 without an answer"},
      {"an exception", [](std::string&) -> std::uint8_t { throw 1; }, "it ended with status 70 without an answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildAnswer answer = AskChild(c.question, 20s);
    EXPECT_EQ(answer.outcome, Outcome::kFailed);
    EXPECT_EQ(answer.text, c.why);
  }
}

// A quit signal while the asker waits ends it by the signal's default
// action, and the child that hangs goes with it. The asker is a child of the
// test's own, which the child it asks sends the signal.
TEST(ChildAnswer, AQuitSignalWhileWaitingEndsTheAskerAndTheChild) {
  for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signo);
    ChildReport report;
    const test::ChildOutcome asker = test::RunInChild([&report, signo](std::string& text) {
      const ChildAnswer answer = AskChild(
          [&report, signo](std::string&) -> std::uint8_t {
            report.NotePid();
            kill(getppid(), signo);
            report.HangOn();
          },
          20s);
      text = "the asker went on after the signal, with outcome " + std::to_string(int(answer.outcome));
      return 0;
    });
    EXPECT_EQ(asker.signal, signo) << asker.report;
    const std::string noted = report.ReadToEnd();
    ASSERT_FALSE(noted.empty());
    EXPECT_EQ(noted.find("survived"), std::string::npos) << "the child outlived the asker";
  }
}

}  // namespace
}  // namespace vornak

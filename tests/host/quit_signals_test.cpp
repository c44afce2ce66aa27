#include "host/quit_signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vornak {
namespace {

bool IsQuitSignal(int signo) {
  const std::vector<int>& signals = QuitSignals();
  return std::find(signals.begin(), signals.end(), signo) != signals.end();
}

// The signals that end a process without a core dump ask the program to
// end; those the hosts ignore for the writes' sake (SIGPIPE, SIGXFSZ), the
// crashes, job control and the harmless ones do not.
TEST(QuitSignals, AreTheSignalsThatEndAProcessWithoutACoreDump) {
  struct Case {
    const char* name;
    int signo;
    bool quits;
  };
  const Case cases[] = {
      {"TERM", SIGTERM, true},         {"HUP", SIGHUP, true},       {"INT", SIGINT, true},
      {"USR1", SIGUSR1, true},         {"USR2", SIGUSR2, true},     {"ALRM", SIGALRM, true},
      {"VTALRM", SIGVTALRM, true},     {"PROF", SIGPROF, true},     {"IO", SIGIO, true},
      {"PWR", SIGPWR, true},           {"STKFLT", SIGSTKFLT, true}, {"RTMIN", SIGRTMIN, true},
      {"RTMIN+1", SIGRTMIN + 1, true}, {"RTMAX", SIGRTMAX, true},   {"PIPE", SIGPIPE, false},
      {"XFSZ", SIGXFSZ, false},        {"SEGV", SIGSEGV, false},    {"BUS", SIGBUS, false},
      {"FPE", SIGFPE, false},          {"ILL", SIGILL, false},      {"ABRT", SIGABRT, false},
      {"QUIT", SIGQUIT, false},        {"TRAP", SIGTRAP, false},    {"SYS", SIGSYS, false},
      {"XCPU", SIGXCPU, false},        {"TSTP", SIGTSTP, false},    {"TTIN", SIGTTIN, false},
      {"TTOU", SIGTTOU, false},        {"CONT", SIGCONT, false},    {"CHLD", SIGCHLD, false},
      {"WINCH", SIGWINCH, false},      {"URG", SIGURG, false},      {"KILL", SIGKILL, false},
      {"STOP", SIGSTOP, false},
  };
  const sigset_t set = QuitSignalSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsQuitSignal(c.signo), c.quits);
    EXPECT_EQ(sigismember(&set, c.signo) == 1, c.quits);
  }
  for (const int signo : QuitSignals()) EXPECT_LT(signo, kSignalSlots);
  EXPECT_EQ(QuitStatus(SIGTERM), 143);
}

// A signal ignored as the program started (nohup) is seen as ignored, so
// that no host takes it up; one with its default action is not.
TEST(QuitSignals, SeesWhatIsIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR2, &ignore, &previous), 0);
  EXPECT_TRUE(SignalIsIgnored(SIGUSR2));
  struct sigaction byDefault = ignore;
  byDefault.sa_handler = SIG_DFL;
  sigaction(SIGUSR2, &byDefault, nullptr);
  EXPECT_FALSE(SignalIsIgnored(SIGUSR2));
  sigaction(SIGUSR2, &previous, nullptr);
}

}  // namespace
}  // namespace vornak

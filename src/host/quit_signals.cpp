#include "host/quit_signals.h"

#include <array>

namespace vornak {
namespace {

// The quit signals with a fixed number; the real-time ones are numbered by
// the C library at run time.
constexpr std::array<int, 11> kNamedQuitSignals = {SIGTERM,   SIGHUP,  SIGINT, SIGUSR1, SIGUSR2,  SIGALRM,
                                                   SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT};

std::vector<int> ListQuitSignals() {
  std::vector<int> signals(kNamedQuitSignals.begin(), kNamedQuitSignals.end());
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) signals.push_back(signo);
  return signals;
}

}  // namespace

const std::vector<int>& QuitSignals() {
  static const std::vector<int> signals = ListQuitSignals();
  return signals;
}

sigset_t QuitSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signo : QuitSignals()) sigaddset(&set, signo);
  return set;
}

bool SignalIsIgnored(int signo) {
  struct sigaction current {};
  return sigaction(signo, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
         current.sa_handler == SIG_IGN;
}

}  // namespace vornak

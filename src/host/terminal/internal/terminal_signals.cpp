#include "host/terminal/internal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vornak {
namespace {

// Signals whose default action ends the process without a core dump (the
// real-time ones too, below): they ask the program to end, which it does in
// order from its wait, or at once from anywhere else. SIGPIPE and SIGXFSZ
// are not among them: they are ignored (host/write_signals.h), so that the
// write fails and the program says why.
constexpr std::array<int, 11> kQuitSignals = {SIGTERM,   SIGHUP,  SIGINT, SIGUSR1, SIGUSR2,  SIGALRM,
                                              SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT};
// Faults and the signals whose default action dumps core: the terminal is
// given back at once, then the signal takes its previous course.
constexpr std::array<int, 9> kCrashSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL, SIGABRT,
                                              SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU};
constexpr std::size_t kMaxResetBytes = 256;
constexpr int kSignalSlots = 65;

// Read by the handlers; written only while no handler is installed.
int gPipe[2] = {-1, -1};
termios gShellModes{};
char gReset[kMaxResetBytes];
std::size_t gResetLength = 0;
struct sigaction gPrevious[kSignalSlots];
bool gInstalled[kSignalSlots];
// Set by the host around its wait, read by the handlers.
volatile sig_atomic_t gWaiting = 0;

// Async-signal-safe calls only.
void GiveTheTerminalBack() {
  tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, gReset, gResetLength);
}

void OnNotice(int signo) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t written = write(gPipe[1], &byte, 1);
  if (signo != SIGWINCH && gWaiting == 0) {
    // The program is busy or blocked outside the wait, where it would not see
    // the notice for who knows how long: it ends now, by the signal.
    GiveTheTerminalBack();
    signal(signo, SIG_DFL);
    raise(signo);  // delivered when this handler returns
  }
  errno = savedErrno;
}

void OnCrash(int signo, siginfo_t* info, void*) {
  GiveTheTerminalBack();
  // The previous disposition is the default one unless a tool (a sanitizer,
  // a debugger) had its own handler; either way it now decides.
  sigaction(signo, &gPrevious[signo], nullptr);
  // A fault returns to the faulting instruction and strikes again; a signal
  // sent by someone is sent once more.
  if (info == nullptr || info->si_code <= 0) raise(signo);
}

// The signals that go through the pipe: the quit signals, the real-time
// ones and the window size change.
std::vector<int> NoticeSignals() {
  std::vector<int> signals(kQuitSignals.begin(), kQuitSignals.end());
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) signals.push_back(signo);
  signals.push_back(SIGWINCH);
  return signals;
}

bool IsIgnored(int signo) {
  struct sigaction current {};
  return sigaction(signo, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
         current.sa_handler == SIG_IGN;
}

bool Install(int signo, struct sigaction& action, std::string& error) {
  if (sigaction(signo, &action, &gPrevious[signo]) == 0) {
    gInstalled[signo] = true;
    return true;
  }
  error = std::string("cannot install the handler of signal ") + std::to_string(signo) + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool InstallTerminalSignals(const termios& shellModes, std::string_view resetSequence, std::string& error) {
  if (pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot create the signal pipe: ") + std::strerror(errno);
    return false;
  }
  gShellModes = shellModes;
  gResetLength = std::min(resetSequence.size(), kMaxResetBytes);
  std::memcpy(gReset, resetSequence.data(), gResetLength);
  gWaiting = 0;

  struct sigaction notice {};
  notice.sa_handler = OnNotice;
  sigemptyset(&notice.sa_mask);
  notice.sa_flags = SA_RESTART;
  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  bool installed = true;
  for (const int signo : NoticeSignals()) {
    // A quit signal ignored as the program started (nohup) stays ignored.
    if (signo == SIGWINCH || !IsIgnored(signo)) installed = installed && Install(signo, notice, error);
  }
  for (const int signo : kCrashSignals) installed = installed && Install(signo, crash, error);
  if (!installed) UninstallTerminalSignals();
  return installed;
}

void UninstallTerminalSignals() {
  if (gPipe[0] < 0) return;
  for (int signo = 1; signo < kSignalSlots; ++signo) {
    if (gInstalled[signo]) sigaction(signo, &gPrevious[signo], nullptr);
    gInstalled[signo] = false;
  }
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

void SetTerminalWaiting(bool waiting) { gWaiting = waiting ? 1 : 0; }

int TerminalSignalFd() { return gPipe[0]; }

SignalNotice TakeTerminalSignals() {
  SignalNotice notice;
  if (gPipe[0] < 0) return notice;
  std::array<unsigned char, 64> bytes{};
  ssize_t count = 0;
  while ((count = read(gPipe[0], bytes.data(), bytes.size())) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      const int signo = bytes[static_cast<std::size_t>(i)];
      if (signo == SIGWINCH) {
        notice.resized = true;
      } else if (notice.quitSignal == 0) {
        notice.quitSignal = signo;
      }
    }
  }
  return notice;
}

}  // namespace vornak

/*
 * Handles signals in two ways. A notice signal only writes its number as a byte into a pipe, and
 * TakeTerminalSignals later sums up the waiting bytes in normal code. A crash signal restores the
 * terminal inside its handler, from copies that InstallTerminalSignals makes before it installs
 * anything. A negative gPipe[0] marks that nothing is installed.
 */
#include "host/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace vornak {
namespace {

constexpr std::array<int, 4> kNoticeSignals = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kMaxResetBytes = 256;
// gPrevious is indexed by signal number, so a signal added to either list must be below this.
constexpr int kSignalSlots = 65;

// Read by the handlers; written only while no handler is installed.
int gPipe[2] = {-1, -1};
termios gShellModes{};
char gReset[kMaxResetBytes];
std::size_t gResetLength = 0;
struct sigaction gPrevious[kSignalSlots];

void OnNotice(int signo) {
  // The interrupted code may be about to read errno, which write can change.
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signo);
  // The pipe does not block, so when it is full this byte is dropped rather than the program
  // hanging here.
  [[maybe_unused]] const ssize_t written = write(gPipe[1], &byte, 1);
  errno = savedErrno;
}

// The signal stays blocked while its handler runs, so the raise at the end takes effect only on
// return, under the disposition just put back.
void OnCrash(int signo, siginfo_t* info, void*) {
  tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, gReset, gResetLength);
  // The previous disposition is the default one unless a tool (a sanitizer,
  // a debugger) had its own handler; either way it now decides.
  sigaction(signo, &gPrevious[signo], nullptr);
  // A fault returns to the faulting instruction and strikes again; a signal
  // sent by someone is sent once more.
  if (info == nullptr || info->si_code <= 0) raise(signo);
}

bool Install(int signo, struct sigaction& action, std::string& error) {
  if (sigaction(signo, &action, &gPrevious[signo]) == 0) return true;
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
  // The handler needs its own copy, as the caller's string may be gone by then; bytes past
  // kMaxResetBytes are cut off.
  gResetLength = std::min(resetSequence.size(), kMaxResetBytes);
  std::memcpy(gReset, resetSequence.data(), gResetLength);

  struct sigaction notice {};
  notice.sa_handler = OnNotice;
  sigemptyset(&notice.sa_mask);
  notice.sa_flags = SA_RESTART;
  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  bool installed = true;
  // After the first failure no further handler is installed, so `error` keeps that signal's
  // reason.
  for (const int signo : kNoticeSignals) installed = installed && Install(signo, notice, error);
  for (const int signo : kCrashSignals) installed = installed && Install(signo, crash, error);
  if (!installed) UninstallTerminalSignals();
  return installed;
}

void UninstallTerminalSignals() {
  if (gPipe[0] < 0) return;
  // Handlers go before the pipe closes; otherwise a late signal would write to a closed or reused
  // descriptor.
  for (const int signo : kNoticeSignals) sigaction(signo, &gPrevious[signo], nullptr);
  for (const int signo : kCrashSignals) sigaction(signo, &gPrevious[signo], nullptr);
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

int TerminalSignalFd() { return gPipe[0]; }

SignalNotice TakeTerminalSignals() {
  SignalNotice notice;
  if (gPipe[0] < 0) return notice;
  std::array<unsigned char, 64> bytes{};
  ssize_t count = 0;
  // An empty pipe makes read return -1 at once, which ends the loop.
  while ((count = read(gPipe[0], bytes.data(), bytes.size())) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      const int signo = bytes[static_cast<std::size_t>(i)];
      if (signo == SIGWINCH) {
        notice.resized = true;
      } else if (notice.quitSignal == 0) {
        // Later quit signals are read but dropped: SIGINT, SIGWINCH, SIGTERM give SIGINT with
        // resized set.
        notice.quitSignal = signo;
      }
    }
  }
  return notice;
}

}  // namespace vornak

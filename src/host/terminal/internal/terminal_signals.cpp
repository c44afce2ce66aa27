#include "host/terminal/internal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "host/quit_signals.h"

namespace vornak {
namespace {

// Faults and the signals whose default action dumps core: the terminal is
// given back at once, then the signal takes its previous course.
constexpr std::array<int, 9> kCrashSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL, SIGABRT,
                                              SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU};
constexpr std::size_t kMaxResetBytes = 256;
// Written to the pipe, where every other byte is a signal's number, once a
// stop outside the wait has given the terminal back and the process went on.
constexpr unsigned char kTerminalResetByte = 0;

// Read by the handlers; written only while no handler is installed.
int gPipe[2] = {-1, -1};
termios gShellModes{};
char gReset[kMaxResetBytes];
std::size_t gResetLength = 0;
struct sigaction gPrevious[kSignalSlots];
bool gInstalled[kSignalSlots];
struct sigaction gStopAction {};
// Set by the host around its wait, read by the handlers.
volatile sig_atomic_t gWaiting = 0;

// Async-signal-safe calls only, here and in every handler.
void GiveTheTerminalBack() {
  tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, gReset, gResetLength);
}

void Notify(unsigned char byte) { [[maybe_unused]] const ssize_t written = write(gPipe[1], &byte, 1); }

void OnQuit(int signo) {
  const int savedErrno = errno;
  Notify(static_cast<unsigned char>(signo));
  if (gWaiting == 0) {
    // The program is busy or blocked outside the wait, where it would not see
    // the notice for who knows how long: it ends now, by the signal.
    GiveTheTerminalBack();
    signal(signo, SIG_DFL);
    raise(signo);  // delivered when this handler returns
  }
  errno = savedErrno;
}

// SIGWINCH and SIGCONT: the wait draws the screen anew.
void OnNotice(int signo) {
  const int savedErrno = errno;
  Notify(static_cast<unsigned char>(signo));
  errno = savedErrno;
}

// Stops the process group by the stop signal's default action, which the
// shell's job control sees as a suspend key; returns once the group is
// continued, with this handler back in place.
void StopNow() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t previous;
  // Blocked while its own handler runs: the stop must come now, not after.
  sigprocmask(SIG_UNBLOCK, &stop, &previous);
  kill(0, SIGTSTP);  // the whole group, as the terminal's key would
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &gStopAction, nullptr);
}

void OnStop(int signo) {
  const int savedErrno = errno;
  if (gWaiting != 0) {
    Notify(static_cast<unsigned char>(signo));
  } else {
    // Outside the wait the terminal is given back here, behind curses' back,
    // and its modes taken again on continuing, lest keys typed until the
    // next wait show; that wait then draws the screen anew.
    termios programModes{};
    const bool known = tcgetattr(STDIN_FILENO, &programModes) == 0;
    GiveTheTerminalBack();
    StopNow();
    if (known) tcsetattr(STDIN_FILENO, TCSANOW, &programModes);
    Notify(kTerminalResetByte);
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

bool Install(int signo, const struct sigaction& action, std::string& error) {
  if (sigaction(signo, &action, &gPrevious[signo]) == 0) {
    gInstalled[signo] = true;
    return true;
  }
  error = std::string("cannot install the handler of signal ") + std::to_string(signo) + ": " + std::strerror(errno);
  return false;
}

// The action for a handler that notes its signal in the pipe: interrupted
// calls restarted, no signal blocked while it runs but its own.
struct sigaction NoticeAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return action;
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
  gStopAction = NoticeAction(OnStop);

  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  bool installed = true;
  for (const int signo : QuitSignals()) {
    // Ignored as the program started (nohup): ignored still.
    if (!SignalIsIgnored(signo)) installed = installed && Install(signo, NoticeAction(OnQuit), error);
  }
  if (!SignalIsIgnored(SIGTSTP)) installed = installed && Install(SIGTSTP, gStopAction, error);
  for (const int signo : {SIGWINCH, SIGCONT}) installed = installed && Install(signo, NoticeAction(OnNotice), error);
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
      if (signo == kTerminalResetByte) {
        notice.terminalReset = true;
      } else if (signo == SIGWINCH) {
        notice.resized = true;
      } else if (signo == SIGTSTP) {
        notice.stopAsked = true;
      } else if (signo == SIGCONT) {
        notice.continued = true;
      } else if (notice.quitSignal == 0) {
        notice.quitSignal = signo;
      }
    }
  }
  return notice;
}

bool TerminalStopAllowed() { return gInstalled[SIGTSTP]; }

void StopForTheShell() {
  if (TerminalStopAllowed()) StopNow();
}

}  // namespace vornak

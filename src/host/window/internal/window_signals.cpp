#include "host/window/internal/window_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/quit_signals.h"

namespace vornak {
namespace {

using Handler = void (*)(int);

// Read by the handler; written only while it is not installed.
volatile std::sig_atomic_t gQuitSignal = 0;
// Set by the host around its wait, read by the handler.
volatile std::sig_atomic_t gWaiting = 0;
std::array<struct sigaction, kSignalSlots> gPrevious{};
std::array<bool, kSignalSlots> gInstalled{};
Handler gSdlHandler = nullptr;
int gSdlSignal = 0;

void OnQuitSignal(int signo) {
  if (gQuitSignal == 0) gQuitSignal = signo;
  if (gWaiting == 0) {
    // The program is busy or blocked outside the wait, where it would not
    // look at the signal for who knows how long: it ends now, by the signal
    // (the window system takes the window away).
    std::signal(signo, SIG_DFL);
    std::raise(signo);  // delivered when this handler returns
    return;
  }
  if (gSdlHandler != nullptr) gSdlHandler(gSdlSignal);
}

// A handler function of the process's own (SDL's), not a default or ignore.
bool IsFunction(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// The signals SDL installs its handler on, the one that ends its wait.
bool IsSdlSignal(int signo) { return signo == SIGINT || signo == SIGTERM; }

}  // namespace

QuitSignalsBlocked::QuitSignalsBlocked() {
  const sigset_t set = QuitSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

QuitSignalsBlocked::~QuitSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

bool InstallQuitSignals(std::string& error) {
  UninstallQuitSignals();
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the interrupted poll is what ends SDL's wait
  gQuitSignal = 0;
  gWaiting = 0;
  gSdlHandler = nullptr;
  for (const int signo : QuitSignals()) {
    if (SignalIsIgnored(signo)) continue;
    if (sigaction(signo, &action, &gPrevious[static_cast<std::size_t>(signo)]) != 0) {
      error =
          std::string("cannot install the handler of signal ") + std::to_string(signo) + ": " + std::strerror(errno);
      UninstallQuitSignals();
      return false;
    }
    gInstalled[static_cast<std::size_t>(signo)] = true;
    if (gSdlHandler == nullptr && IsSdlSignal(signo) && IsFunction(gPrevious[static_cast<std::size_t>(signo)])) {
      gSdlSignal = signo;
      gSdlHandler = gPrevious[static_cast<std::size_t>(signo)].sa_handler;
    }
  }
  return true;
}

void UninstallQuitSignals() {
  for (std::size_t signo = 1; signo < gInstalled.size(); ++signo) {
    if (gInstalled[signo]) sigaction(static_cast<int>(signo), &gPrevious[signo], nullptr);
    gInstalled[signo] = false;
  }
  gSdlHandler = nullptr;
}

void SetWindowWaiting(bool waiting) { gWaiting = waiting ? 1 : 0; }

int QuitSignal() { return gQuitSignal; }

}  // namespace vornak

// The quit signals (host/quit_signals.h) while the window is open. One that
// comes while the host waits ends the program in order (exit status 128 +
// the signal's number), which gives the display back; at any other moment
// (the program busy, or blocked in a file operation) it ends the process at
// once by the signal's default action, and the window system takes the
// window away.
//
// SDL waits for window events in a poll that a signal interrupts, but after
// the interruption it waits on unless an event came in meanwhile; its own
// handler of SIGINT and SIGTERM provides one (SDL_QUIT, sent at the next
// pump). Our handler records which signal came and then calls SDL's, so the
// wait ends with SDL_QUIT and the host asks here for the signal. SDL's
// handler sends SDL_QUIT only for SIGINT and SIGTERM, and installs itself
// again for the signal it is given: it is always given the one it was taken
// from, whichever quit signal came (a SIGHUP given as itself would end no
// wait, and leave SDL's handler on SIGHUP). A signal that was ignored when
// the window opened (nohup) stays ignored.
#pragma once

#include <signal.h>

#include <string>

namespace vornak {

// Blocks the quit signals in the calling thread for its lifetime, so that
// the threads started meanwhile (by SDL, by the GL driver, by the sound
// system) inherit the mask and never take a quit signal in the main thread's
// place. A signal that comes meanwhile is delivered when the block ends.
class QuitSignalsBlocked {
 public:
  QuitSignalsBlocked();
  ~QuitSignalsBlocked();
  QuitSignalsBlocked(const QuitSignalsBlocked&) = delete;
  QuitSignalsBlocked& operator=(const QuitSignalsBlocked&) = delete;

 private:
  sigset_t previous_{};
};

// Installs the handlers over SDL's (call after SDL_Init); false with `error`
// when that fails.
bool InstallQuitSignals(std::string& error);
// Puts back the handlers that were there before (call before SDL_Quit, which
// then takes its own away).
void UninstallQuitSignals();
// Whether the host is in its wait (true) or not (false, as after the
// installation). The host sets it false before it looks at QuitSignal for
// the last time and returns.
void SetWindowWaiting(bool waiting);
// The first quit signal that came since the installation; 0 for none.
int QuitSignal();

}  // namespace vornak

// Signals while the terminal host holds the terminal. Quit signals and window
// size changes are written to a self-pipe, which the host's wait polls next to
// the keyboard; crash signals give the terminal back at once (with
// async-signal-safe calls only) and then take their previous course.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace vornak {

struct SignalNotice {
  bool resized = false;  // SIGWINCH came
  int quitSignal = 0;    // the first of SIGTERM, SIGHUP, SIGINT that came; 0: none
};

// Installs the handlers. `shellModes` are the terminal modes to restore on a
// crash and `resetSequence` the bytes that leave the full-screen state
// (attributes, cursor, keypad, alternate screen). One installation at a time.
bool InstallTerminalSignals(const termios& shellModes, std::string_view resetSequence, std::string& error);

// Puts back the handlers that were there before and closes the pipe.
void UninstallTerminalSignals();

// The pipe's reading end, readable while notices wait; -1 when not installed.
int TerminalSignalFd();

// Takes every notice waiting in the pipe, without blocking.
SignalNotice TakeTerminalSignals();

}  // namespace vornak

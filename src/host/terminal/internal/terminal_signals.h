// Signals while the terminal host holds the terminal: every catchable signal
// whose default action ends the process gives the terminal back first.
// Quit signals (those that end it without a core dump, the real-time ones
// included), window size changes, stops and continues are written to a
// self-pipe, which the host's wait polls next to the keyboard, so that the
// program ends, stops and draws anew in order; a quit signal that comes
// while the host is not in its wait (the program busy, or blocked in a file
// operation) gives the terminal back at once and ends the process by the
// signal's default action, and a stop signal there gives the terminal back,
// stops the process and takes the terminal again when it is continued.
// Crash signals (faults and those that dump core) give the terminal back at
// once and then take their previous course. A quit or stop signal that was
// ignored when the handlers were installed (as under nohup) stays ignored.
// The handlers use async-signal-safe calls only.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace vornak {

struct SignalNotice {
  bool resized = false;    // SIGWINCH came
  bool stopAsked = false;  // SIGTSTP came while the host waited: it gives the terminal back, then stops
  bool continued = false;  // SIGCONT came: the process went on after a stop
  // A stop signal outside the wait gave the terminal back behind curses'
  // back (and took its modes again on continuing): the screen is the
  // shell's until the host draws it anew.
  bool terminalReset = false;
  int quitSignal = 0;  // the first quit signal that came; 0: none
};

// Installs the handlers. `shellModes` are the terminal modes to restore on a
// crash and a stop, `resetSequence` the bytes that leave the full-screen
// state (attributes, cursor, keypad, alternate screen). One installation at
// a time.
bool InstallTerminalSignals(const termios& shellModes, std::string_view resetSequence, std::string& error);

// Puts back the handlers that were there before and closes the pipe.
void UninstallTerminalSignals();

// Whether the host is in its wait, where it takes the notices from the pipe
// (true) or not (false, as after the installation). The host sets it false
// before it takes the notices for the last time and returns.
void SetTerminalWaiting(bool waiting);

// The pipe's reading end, readable while notices wait; -1 when not installed.
int TerminalSignalFd();

// Takes every notice waiting in the pipe, without blocking.
SignalNotice TakeTerminalSignals();

// Whether the program may stop for the shell's job control: false when the
// stop signal was ignored at the installation (no job control there), and
// the suspend key is then ignored too.
bool TerminalStopAllowed();

// Stops the process group, as the terminal's suspend key does, and returns
// once it is continued (at once when the stop is not allowed, or the kernel
// drops it, as for a group no shell controls). The host gives the terminal
// back before and draws its screen anew after.
void StopForTheShell();

}  // namespace vornak

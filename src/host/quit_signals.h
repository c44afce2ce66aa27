// The signals that ask the program to end, the same for both real hosts:
// every signal whose default action ends the process without a core dump,
// the real-time ones included. A host catches them while it holds the
// display (the terminal's modes and screen, the window): one that comes
// while the host waits ends the program in order, which gives the display
// back, with exit status QuitStatus; one that comes while the program is
// busy ends it at once by the signal's own action, the host having given
// back what it can first. One that was ignored when the host started (as
// under nohup) stays ignored.
//
// Not among them: SIGPIPE and SIGXFSZ, which the hosts ignore so that the
// write fails and the program says why (host/write_signals.h); the faults
// and the signals that dump core, which only the terminal host catches, to
// give the terminal back before they take their course; SIGKILL and
// SIGSTOP, which nobody can catch.
#pragma once

#include <signal.h>

#include <vector>

namespace vornak {

// One more than the highest signal number: the size of a table of signals.
inline constexpr int kSignalSlots = NSIG;

// SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
// SIGIO, SIGPWR, SIGSTKFLT and SIGRTMIN to SIGRTMAX, in this order.
const std::vector<int>& QuitSignals();

// The same as a set, for a signal mask.
sigset_t QuitSignalSet();

// The exit status of a program that a quit signal ended in order: 128 plus
// the signal's number, as a shell gives it for a process the signal ended.
constexpr int QuitStatus(int signo) { return 128 + signo; }

// Whether `signo` is ignored now (SIG_IGN), as a host asks before it
// installs its handler.
bool SignalIsIgnored(int signo);

}  // namespace vornak

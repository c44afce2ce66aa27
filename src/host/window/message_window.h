// A message for a user who never sees standard error: one who started the
// program from the desktop menu, where standard error goes to a journal
// nobody reads. The program says the same on standard error as well; the
// message box is for the desktop.
#pragma once

#include <string>

namespace vornak {

// Shows `text` in a message box of the desktop titled `title`, with one
// button (OK, Enter and Esc too), and returns once the user has closed it:
// true. Returns false at once when it cannot be shown: no display is set,
// the display is not there or does not answer within its time limit (the
// same look as before the window opens, internal/display_probe.h, so that a
// stuck display cannot hold the program here either), or SDL cannot show a
// box on it.
//
// Called by main, never while the window host is open (the look forks,
// which wants the process to have one thread, and SDL not initialised in
// it): after the program has run in the window and the window is closed, for
// what main reports on standard error after the end (the workout log that
// could not be written); and at the start, before any host opens, for what
// ends the program before it shows anything.
bool ShowMessageWindow(const std::string& title, const std::string& text);

}  // namespace vornak

// Kept apart: <term.h> defines a macro for every capability name.
#include "host/terminal/internal/terminal_terminfo.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace vornak {
namespace {

std::string* gCollected = nullptr;

int Collect(int byte) {
  gCollected->push_back(static_cast<char>(byte));
  return byte;
}

bool IsString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(std::intptr_t{-1});
}

// The bytes that leave the full-screen state, padding worked out by tputs.
std::string ResetSequence() {
  std::string bytes;
  gCollected = &bytes;
  for (const char* name : {"sgr0", "rmacs", "cnorm", "rmkx", "rmcup"}) {
    const char* capability = tigetstr(name);
    if (IsString(capability)) tputs(capability, 1, Collect);
  }
  gCollected = nullptr;
  return bytes;
}

}  // namespace

bool ProbeTerminal(TerminalTraits& traits, std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return false;
  }
  TerminalDescription& description = traits.description;
  description.name = term;
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    error = status == -1 ? "the terminal database (terminfo) cannot be found"
                         : "the terminal type '" + description.name + "' is unknown (no terminfo entry)";
    return false;
  }
  description.colours = tigetnum("colors");
  description.addressesCursor = IsString(tigetstr("cup"));
  traits.resetSequence = ResetSequence();
  del_curterm(cur_term);
  return true;
}

int TerminalKeyCode(const char* capability) {
  const char* sequence = tigetstr(capability);
  if (!IsString(sequence)) return -1;
  // 0: the sequence is bound to no key; -1: it clashes with another key.
  const int code = key_defined(sequence);
  return code > 0 ? code : -1;
}

}  // namespace vornak

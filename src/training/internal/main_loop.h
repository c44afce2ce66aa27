// The main loop: one pass per menu choice, until X ends the program.
#pragma once

#include "platform/pc.h"
#include "training/internal/program_state.h"

namespace vornak {

// Never returns: X ends the program through the orderly end.
[[noreturn]] void RunMainLoop(Pc& pc, ProgramState& state);

}  // namespace vornak

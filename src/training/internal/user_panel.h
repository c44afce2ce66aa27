// The home screen: the user's data, the menu and the selection prompt.
#pragma once

#include "platform/pc.h"
#include "training/internal/program_state.h"

namespace vornak {

// Draws the panel in the text window and asks until the selection is one of
// the menu letters C, E, S or X (either case); leaves it in state.selection.
void ShowUserPanel(Pc& pc, ProgramState& state);

}  // namespace vornak

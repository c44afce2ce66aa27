#include "training/main_loop.h"

#include "platform/console/program_finish.h"
#include "platform/console/text_console.h"
#include "screens/parameter_editor.h"
#include "screens/record_reset.h"
#include "storage/record_file.h"
#include "training/progression.h"
#include "training/user_panel.h"

namespace vornak {
namespace {

// The course strip comes with the graphics mode; until then the first pass
// clears the screen in the panel's blue and sets the text window the panel
// is laid out in.
void DrawCourse(Pc& pc, ProgramState& state) {
  if (state.courseDrawn) return;
  SetColours(pc, 15, 1);
  ClearScreen(pc);
  SetTextWindow(pc, 10, 25);
  state.courseDrawn = true;
}

bool Is(const std::string& selection, char upper, char lower) {
  return selection == std::string(1, upper) || selection == std::string(1, lower);
}

[[noreturn]] void ExitSteps(Pc& pc) {
  SetTextWidth(pc, 80);
  SetColours(pc, 7, 0);
  ClearScreen(pc);
  EndProgram();
}

}  // namespace

void RunMainLoop(Pc& pc, ProgramState& state) {
  for (;;) {
    LoadRecord(state.record);
    DeriveWorkout(state.tables, state.record.level, state.repetitions, state.work, state.rest);
    state.startBar = 42;
    state.finishBar = 610;
    DrawCourse(pc, state);
    SetColours(pc, 15, 1);
    ShowUserPanel(pc, state);
    if (Is(state.selection, 'X', 'x')) ExitSteps(pc);
    if (Is(state.selection, 'S', 's')) {
      // The workout comes with the sound and the course strip.
    } else if (Is(state.selection, 'E', 'e')) {
      EditParameters(pc, state.record);
    } else {
      ResetRecord(pc, state.record);
      ResetPulseHistory(state.tables, state.record);
    }
    SaveRecord(state.record);
  }
}

}  // namespace vornak

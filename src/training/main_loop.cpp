#include "training/main_loop.h"

#include "platform/console/program_finish.h"
#include "platform/console/text_console.h"
#include "training/user_panel.h"

namespace vornak {
namespace {

// Until the profile file exists, every pass starts from the record of a
// profile that was never set up: texts of code 0, numbers 0.
void LoadRecord(TrainerRecord& record) {
  record = TrainerRecord{};
  record.name.assign(20, '\0');
  record.startDate.assign(10, '\0');
  record.lastDate.assign(10, '\0');
}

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
    state.repetitions = 0;
    state.work = 0.0f;
    state.rest = 0;
    state.startBar = 42;
    state.finishBar = 610;
    DrawCourse(pc, state);
    SetColours(pc, 15, 1);
    ShowUserPanel(pc, state);
    if (Is(state.selection, 'X', 'x')) ExitSteps(pc);
    // S, E and C come back to the top of the loop for now.
  }
}

}  // namespace vornak

#include "training/program.h"

#include "platform/console/program_finish.h"
#include "training/main_loop.h"

namespace vornak {

int RunProgram(Host& host, const Font& graphicsFont, const Font& textFont) {
  Pc pc(host, graphicsFont, textFont);
  ProgramState state;
  try {
    FillTables(state.tables);
    RunMainLoop(pc, state);
  } catch (const ProgramEnd& end) {
    return FinishProgram(pc, end);
  }
}

}  // namespace vornak

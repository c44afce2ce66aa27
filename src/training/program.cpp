/*
 * Builds the PC and the program state, shows the title, and loads tables and pictures before the
 * main loop needs them. The exit status comes from the ProgramEnd caught here, whichever step
 * threw it.
 */
#include "training/program.h"

#include "platform/console/program_finish.h"
#include "screens/title_screen.h"
#include "storage/rower_image_file.h"
#include "training/internal/main_loop.h"

namespace vornak {

int RunProgram(Host& host, const Font& graphicsFont, const Font& textFont, FileSystem& files, LogbookState* logbook,
               FatalEnd* fatal, HeartRateSource* heartRate) {
  Pc pc(host, graphicsFont, textFont);
  // Stands in when the caller passes no logbook, so state.logbook is not null.
  LogbookState unreported;
  ProgramState state(files);
  state.logbook = logbook != nullptr ? logbook : &unreported;
  state.heartRate = heartRate;
  try {
    ShowTitle(pc, "VORNAK MASTER", "VERSION 2.0 * JULY 1990");
    FillTables(state.tables);
    LoadRowerImages(state.imageA, state.imageB, 500, files);
    RunMainLoop(pc, state);
  } catch (const ProgramEnd& end) {
    if (end.reason == EndReason::kFatal && fatal != nullptr) *fatal = {end.message, end.file};
    return FinishProgram(pc, end);
  }
}

}  // namespace vornak

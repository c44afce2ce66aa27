#include "platform/console/program_finish.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/console/internal/screen_cells.h"
#include "platform/console/text_console.h"
#include "platform/sound/tone_queue.h"

namespace vornak {
namespace {

constexpr std::string_view kModuleName = "VORNAK20";

// The report's line end is not held to the text window: it goes down to the
// last screen row and there scrolls the whole screen.
void ReportLineEnd(Pc& pc) {
  ConsoleState& console = pc.console();
  if (console.cursorRow >= kTextRows) {
    ScrollRows(pc, 1, kTextRows);
  } else {
    ++console.cursorRow;
  }
  console.cursorColumn = 1;
  pc.Changed();
}

void ReportText(Pc& pc, std::string_view text) {
  for (const char c : text) {
    if (pc.console().cursorColumn > kTextColumns) ReportLineEnd(pc);
    ConsoleState& console = pc.console();
    PutCharacter(pc, console.cursorRow, console.cursorColumn, static_cast<std::uint8_t>(c));
    ++console.cursorColumn;
  }
  pc.Changed();
}

std::string LocationText(std::uint32_t location) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(location >> 16),
                static_cast<unsigned>(location & 0xFFFFu));
  return text;
}

// Discards what was typed, then waits for one key that is not shown. Ctrl+C
// counts as a key here: it is what a user presses to get out.
bool AwaitAnyKey(Pc& pc) {
  // What the host has already taken in was typed before the report too.
  if (!pc.TakeHeldEventsOrQuit()) return false;
  pc.keys().Clear();
  pc.ClearBreak();
  for (;;) {
    const Wake wake = pc.WaitOrQuit(std::nullopt);
    if (wake == Wake::kQuit) return false;
    if (wake == Wake::kKey || wake == Wake::kBreak) {
      pc.keys().Clear();
      pc.ClearBreak();
      return true;
    }
  }
}

// The tail shared by the fatal report and the break end.
bool ReportTail(Pc& pc) {
  ReportLineEnd(pc);
  ReportText(pc, "Hit any key to return to system");
  const bool keyed = AwaitAnyKey(pc);
  if (keyed) ReportLineEnd(pc);
  return keyed;
}

// The display returns to the mode the program started in: the text mode,
// cleared, in white on black, the cursor at the top left.
void RestoreStartMode(Pc& pc) {
  ConsoleState& console = pc.console();
  console.cursorShown = false;
  if (console.mode == DisplayMode::kText) return;
  console = ConsoleState{};
  std::fill(pc.video().text.begin(), pc.video().text.end(), TextCell{});
  pc.Changed();
}

}  // namespace

void EndProgram() { throw ProgramEnd{EndReason::kOrderly, {}, 0, 0, {}}; }

bool ReportFatalError(Pc& pc, std::string_view message, std::uint32_t location) {
  pc.console().cursorShown = false;
  ReportLineEnd(pc);
  ReportText(pc, message);
  ReportText(pc, " in ");
  ReportText(pc, "module ");
  ReportText(pc, kModuleName);
  ReportText(pc, " at address ");
  ReportText(pc, LocationText(location));
  ReportLineEnd(pc);
  return ReportTail(pc);
}

int FinishProgram(Pc& pc, const ProgramEnd& end) {
  int status = 0;
  switch (end.reason) {
    case EndReason::kOrderly:
      break;
    case EndReason::kFatal:
      status = ReportFatalError(pc, end.message, end.location) ? kFatalEndStatus : pc.quitStatus();
      break;
    case EndReason::kBreak:
      pc.console().cursorShown = false;
      ReportText(pc, "*Break*");
      if (!ReportTail(pc)) status = pc.quitStatus();
      break;
    case EndReason::kHostQuit:
      status = end.exitStatus;
      break;
  }
  QueueTone(pc, 100, 0);  // the stop: nothing sounds or waits any more
  RestoreStartMode(pc);
  pc.host().Present(pc.video());
  pc.host().Shutdown(status);
  return status;
}

}  // namespace vornak

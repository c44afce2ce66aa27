/*
 * Asks for a line, converts it and starts over until the conversion succeeds. Each round writes
 * the prompt, runs the line editor and ends the row; a refused entry goes through the redo message
 * back to the prompt.
 */
#include "platform/console/line_input.h"

#include "platform/console/entry_conversion.h"
#include "platform/console/line_editor.h"
#include "platform/console/text_console.h"
#include "platform/program_end.h"

namespace vornak {
namespace {

// One line typed after the prompt; the row of the entry is ended.
std::string ReadEntry(Pc& pc, const std::string& prompt, bool questionMark) {
  // Written without the fit rule of PrintText, so a long prompt begins at the cursor and wraps.
  WriteCharacters(pc, prompt);
  if (questionMark) WriteCharacters(pc, "? ");
  std::string line = EditLine(pc);
  NewLine(pc);
  return line;
}

void RedoFromStart(Pc& pc, std::string_view failure) {
  NewLine(pc);
  if (!failure.empty()) {
    PrintText(pc, std::string(failure));
    NewLine(pc);
  }
  PrintText(pc, "Redo from start");
  NewLine(pc);
}

}  // namespace

void ShowRedoFromStart(Pc& pc) { RedoFromStart(pc, {}); }

std::string InputText(Pc& pc, const std::string& prompt, bool questionMark) {
  for (;;) {
    if (std::optional<std::string> text = ConvertTextEntry(ReadEntry(pc, prompt, questionMark))) return *text;
    RedoFromStart(pc, {});
  }
}

std::int16_t InputInteger(Pc& pc, const std::string& prompt, bool questionMark) {
  return InputIntegerWithin(pc, prompt, questionMark, INT16_MIN, INT16_MAX);
}

std::int16_t InputIntegerWithin(Pc& pc, const std::string& prompt, bool questionMark, std::int16_t lowest,
                                std::int16_t highest) {
  for (;;) {
    IntegerEntry entry = ConvertIntegerEntry(ReadEntry(pc, prompt, questionMark));
    // An out-of-range number becomes a failed entry and is asked again like an unreadable one.
    // lowest must not exceed highest, or no entry could end the loop.
    if (entry.ok && (entry.value < lowest || entry.value > highest)) entry = {false, 0, message::kOverflow};
    if (entry.ok) return entry.value;
    RedoFromStart(pc, entry.failure);
  }
}

}  // namespace vornak

/*
 * Draws the user's figures and the menu as text, then asks until an answer fits. ShowUserPanel
 * keeps that order because the menu is written from wherever the user data leaves the cursor. The
 * answer goes back in state.selection; nothing is acted on here.
 */
#include "training/internal/user_panel.h"

#include <array>
#include <string_view>

#include "platform/console/line_input.h"
#include "platform/console/print_format.h"
#include "platform/console/text_console.h"

namespace vornak {
namespace {

void TextValue(Pc& pc, const std::string& label, const std::string& value) {
  PrintText(pc, label);
  PrintText(pc, value);
  NewLine(pc);
}

void IntegerValue(Pc& pc, const std::string& label, std::int16_t value) {
  PrintText(pc, label);
  PrintInteger(pc, value);
  NewLine(pc);
}

// A left-hand value ends with a new line, so the cursor must go back up to reach column 40 of the
// same row. NAME is printed on row 12, AGE joins it there, and AGE's own new line leads to row 13.
void RightColumn(Pc& pc, std::int16_t row) { MoveCursor(pc, row, std::int16_t{40}); }

void DrawUserData(Pc& pc, const ProgramState& state) {
  const TrainerRecord& record = state.record;
  MoveCursor(pc, std::int16_t{11}, std::int16_t{1});
  PrintText(pc, "**** USER DATA ****");
  NewLine(pc);
  TextValue(pc, "NAME   : ", record.name);
  RightColumn(pc, 12);
  IntegerValue(pc, "AGE    : ", record.age);
  TextValue(pc, "St.DATE: ", record.startDate);
  RightColumn(pc, 13);
  TextValue(pc, "Lt.DATE: ", record.lastDate);
  IntegerValue(pc, "Tension: ", record.tension);
  RightColumn(pc, 14);
  IntegerValue(pc, "Rate   : ", record.rate);
  IntegerValue(pc, "# Reps : ", state.repetitions);
  RightColumn(pc, 15);
  PrintText(pc, "Mn.WORK: ");
  PrintReal(pc, state.work);
  NewLine(pc);
  IntegerValue(pc, "Mn.REST: ", state.rest);
}

void DrawMenu(Pc& pc) {
  PrintText(pc, "");
  NewLine(pc);
  for (const char* line : {"**** MENU SELECTIONS ****", "C - clear all parameters", "E - edit user parameters",
                           "S - start the workout", "X - exit the program"}) {
    PrintText(pc, line);
    NewLine(pc);
  }
}

// Compares the whole answer, so an empty one or "CC" makes ShowUserPanel ask again.
bool IsMenuLetter(const std::string& selection) {
  static constexpr std::array<std::string_view, 8> kLetters = {"C", "E", "S", "X", "c", "e", "s", "x"};
  for (const std::string_view letter : kLetters) {
    if (selection == letter) return true;
  }
  return false;
}

}  // namespace

void ShowUserPanel(Pc& pc, ProgramState& state) {
  DrawUserData(pc, state);
  DrawMenu(pc);
  do {
    state.selection.clear();
    MoveCursor(pc, std::int16_t{24}, std::int16_t{1});
    // Blanks columns 1 to 32, or a refused answer would still stand behind the new prompt.
    PrintText(pc, Spaces(32));
    NewLine(pc);
    MoveCursor(pc, std::int16_t{24}, std::int16_t{5});
    state.selection = InputText(pc, "SELECTION:", true);
  } while (!IsMenuLetter(state.selection));
}

}  // namespace vornak

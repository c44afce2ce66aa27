/*
 * Paints the opening screen, a box on rows 8 to 12 with the title and version below it, and then
 * waits. CentredAt places each line by its row, so the box lines can be written in any order.
 */
#include "screens/title_screen.h"

#include "platform/console/print_format.h"
#include "platform/console/text_console.h"
#include "platform/pc_colours.h"
#include "platform/sound/sleep.h"

namespace vornak {
namespace {

void CentredAt(Pc& pc, std::int16_t row, const std::string& text) {
  MoveCursor(pc, row, std::nullopt);
  PrintText(pc, CenterText(text, 80));
  NewLine(pc);
}

}  // namespace

void ShowTitle(Pc& pc, const std::string& title, const std::string& version) {
  SetColours(pc, pc_colour::kWhite, pc_colour::kBlue);
  ClearScreen(pc);
  // The box is written outside in: top and bottom, the empty lines, the name.
  CentredAt(pc, 8, "********************");
  CentredAt(pc, 12, "********************");
  CentredAt(pc, 9, "*                  *");
  CentredAt(pc, 11, "*                  *");
  CentredAt(pc, 10, "* QUIRDEL  SYSTEMS *");
  CentredAt(pc, 17, title);
  // Needs no row of its own: CentredAt has ended the title's line on row 17, so the version falls
  // on row 18.
  PrintText(pc, CenterText(version, 80));
  NewLine(pc);
  SleepSeconds(pc, 3);
}

}  // namespace vornak

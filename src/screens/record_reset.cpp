/*
 * Replaces the profile in memory after a confirmation. ResetRecord shows the warning, reads one
 * answer and hands the record to StartNewProfile only on a yes; until then no field has been
 * touched.
 */
#include "screens/record_reset.h"

#include "platform/console/line_input.h"
#include "platform/console/print_format.h"
#include "platform/console/text_console.h"
#include "platform/sound/clock.h"

namespace vornak {
namespace {

constexpr std::int16_t kWarningColumn = 25;

void Line(Pc& pc, const std::string& text) {
  PrintText(pc, text);
  NewLine(pc);
}

void Warn(Pc& pc) {
  ClearTextWindow(pc);
  MoveCursor(pc, std::int16_t{12}, std::nullopt);
  Line(pc, CenterText("**** WARNING ****", 80));
  Line(pc, "");
  MoveCursor(pc, std::nullopt, kWarningColumn);
  Line(pc, "The option you have selected will");
  MoveCursor(pc, std::nullopt, kWarningColumn);
  Line(pc, "ERASE all previous records!");
  Line(pc, "");
  // Leaves the cursor under the warning text, so that the question asked by ResetRecord lines up
  // with it.
  MoveCursor(pc, std::nullopt, kWarningColumn);
}

void StartNewProfile(Pc& pc, TrainerRecord& record) {
  ClearTextWindow(pc);
  MoveCursor(pc, std::int16_t{12}, std::nullopt);
  record.name = InputText(pc, "NAME: ", true);
  record.age = InputInteger(pc, "AGE: ", true);
  record.startDate = CurrentDateText(pc);
  record.lastDate = CurrentDateText(pc);
  // These starting values lie inside the ranges the parameter editor accepts; 15 is the rate it
  // labels Normal.
  record.level = 1;
  record.tension = 1;
  record.rate = 15;
  record.pulse.rates = {0, 0, 0};
}

}  // namespace

void ResetRecord(Pc& pc, TrainerRecord& record) {
  Warn(pc);
  const std::string answer = InputText(pc, "Proceed ", true);
  // The whole answer must be the single letter: "Yes" or an empty answer keeps the old record.
  if (answer == "Y" || answer == "y") StartNewProfile(pc, record);
}

}  // namespace vornak

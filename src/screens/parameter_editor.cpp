/*
 * Takes the user through the fields of a TrainerRecord one screen at a time. EditName and
 * EditNumber both have FieldScreen draw the current value and the rules, then ask for an answer
 * and store it only if it is acceptable. Changes go straight into the caller's record in memory,
 * field by field; nothing here writes it to a file.
 */
#include "screens/parameter_editor.h"

#include <functional>

#include "platform/console/line_input.h"
#include "platform/console/text_console.h"

namespace vornak {
namespace {

// One row of the table in EditParameters. The member pointer lets EditNumber serve every numeric
// field. The range is held twice, as text in rangeLine and as the inclusive bounds lowest and
// highest, and only the bounds are checked, so the two must be changed together.
struct NumberField {
  const char* label;
  const char* rangeLine;
  const char* prompt;
  std::int16_t lowest, highest;
  std::int16_t TrainerRecord::*field;
};

// Zero has no special handling: it leaves a field unchanged because it lies below every lowest
// bound in the table. A field whose range included 0 would need another line here.
constexpr const char* kUnchangedNumber = "Input 0 to leave unchanged";

// The screen of one field: the current value on row 15, the rules on rows
// 21 and 22, the prompt on row 17. The column stays 1 throughout.
template <typename ShowValue>
void FieldScreen(Pc& pc, const char* label, ShowValue showValue, const char* rangeLine, const char* unchangedLine) {
  ClearTextWindow(pc);
  MoveCursor(pc, std::int16_t{15}, std::nullopt);
  PrintText(pc, label);
  showValue();
  NewLine(pc);
  MoveCursor(pc, std::int16_t{21}, std::nullopt);
  PrintText(pc, rangeLine);
  NewLine(pc);
  PrintText(pc, unchangedLine);
  NewLine(pc);
  // Moved back up last, because the caller's prompt is printed where the cursor is left.
  MoveCursor(pc, std::int16_t{17}, std::nullopt);
}

void EditName(Pc& pc, TrainerRecord& record) {
  FieldScreen(
      pc, "CURRENT NAME: ", [&] { PrintText(pc, record.name); }, "Valid input 20 characters or less",
      "Input null to leave unchanged");
  const std::string answer = InputText(pc, "NEW NAME: ", false);
  if (!answer.empty()) record.name = answer;
}

void EditNumber(Pc& pc, TrainerRecord& record, const NumberField& f) {
  // A reference into the record: the screen shows the old value through it, and an accepted answer
  // overwrites that same field.
  std::int16_t& value = record.*f.field;
  FieldScreen(
      pc, f.label, [&] { PrintInteger(pc, value); }, f.rangeLine, kUnchangedNumber);
  const std::int16_t answer = InputInteger(pc, f.prompt, false);
  // Both ends count as valid. For the rate, 5 and 30 are stored, while 4 and 31 leave the old
  // value without a message or a second prompt.
  if (answer >= f.lowest && answer <= f.highest) value = answer;
}

}  // namespace

void EditParameters(Pc& pc, TrainerRecord& record) {
  static const NumberField kNumbers[] = {
      {"CURRENT AGE: ", "Valid input 15 - 75", "NEW AGE: ", 15, 75, &TrainerRecord::age},
      {"CURRENT TENSION: ", "Valid input 1 - 5", "NEW TENSION: ", 1, 5, &TrainerRecord::tension},
      {"CURRENT RATE: ", "Valid input 5 - 30 (10 - Slow, 15 - Normal, 20 - Battle, 30 - Warpdrive)", "NEW RATE: ", 5,
       30, &TrainerRecord::rate},
      {"CURRENT LEVEL: ", "Valid input 1 - 10", "NEW LEVEL: ", 1, 10, &TrainerRecord::level},
  };
  EditName(pc, record);
  for (const NumberField& field : kNumbers) EditNumber(pc, record, field);
  ClearTextWindow(pc);
}

}  // namespace vornak

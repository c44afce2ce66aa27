/*
 * Draws the workout's centred text panel and hands the same figures to the seat through TellSeat.
 * ShowStatus rebuilds both from nothing, so ShowHeartRate has to come after it to add the pulse.
 */
#include "screens/status_panel.h"

#include "platform/console/print_format.h"
#include "platform/console/text_console.h"
#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

void CentredLine(Pc& pc, const std::string& text) {
  PrintText(pc, CenterText(text, 80));
  NewLine(pc);
}

// A 0 gives an empty string that is still printed as a line, so the later counters keep their
// rows: with tension 0, the repetition stays on row 17.
std::string CounterLine(const char* label, std::int16_t value) {
  return value != 0 ? label + IntegerToText(value) : std::string();
}

}  // namespace

void ShowStatus(Pc& pc, float foreground, float background, const std::string& word, std::int16_t tension,
                std::int16_t repetition, std::int16_t count) {
  SetColours(pc, RoundToInteger(foreground), RoundToInteger(background));
  ClearTextWindow(pc);
  MoveCursor(pc, std::int16_t{13}, std::int16_t{1});
  CentredLine(pc, word);
  MoveCursor(pc, std::int16_t{16}, std::int16_t{1});
  CentredLine(pc, CounterLine("TENSION - ", tension));
  CentredLine(pc, CounterLine("REPETITION # - ", repetition));
  CentredLine(pc, CounterLine("COUNT # - ", count));
  SeatStatus seat;
  seat.phase = word;
  seat.tension = tension;
  seat.repetition = repetition;
  seat.count = count;
  pc.TellSeat(seat);
}

void ShowHeartRate(Pc& pc, std::optional<std::int16_t> beatsPerMinute) {
  const ConsoleState was = pc.console();
  MoveCursor(pc, kHeartRateRow, std::int16_t{1});
  PrintText(pc, CenterText("HEART RATE - " + (beatsPerMinute ? std::to_string(*beatsPerMinute) : "--"), 80));
  MoveCursor(pc, was.cursorRow, was.cursorColumn);
  // Starts from the current status, so the phase and counters last told by ShowStatus are kept.
  SeatStatus seat = pc.seat();
  seat.strap = true;
  seat.heartRate = beatsPerMinute;
  pc.TellSeat(seat);
}

}  // namespace vornak

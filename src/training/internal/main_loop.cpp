#include "training/internal/main_loop.h"

#include <optional>
#include <vector>

#include "logbook/heart_rate_file.h"
#include "logbook/log_file.h"
#include "platform/console/program_finish.h"
#include "platform/console/text_console.h"
#include "platform/pc_colours.h"
#include "platform/sound/clock.h"
#include "screens/course_display.h"
#include "screens/course_strip.h"
#include "screens/parameter_editor.h"
#include "screens/record_reset.h"
#include "storage/record_file.h"
#include "training/internal/logged_workout.h"
#include "training/internal/progression.h"
#include "training/internal/pulse_check.h"
#include "training/internal/user_panel.h"
#include "training/internal/workout.h"

namespace vornak {
namespace {

// The menu takes a letter in either case, and only the letter alone.
bool SelectionIs(const std::string& selection, char capital, char small) {
  return selection == std::string(1, capital) || selection == std::string(1, small);
}

// Returns the PC clock's readings around the rowing, for the workout log.
RowingTimes Workout(Pc& pc, ProgramState& state) {
  TrainerRecord& record = state.record;
  Countdown(pc, 15, "Prepare to start...", state.heartRate);
  RowingTimes times;
  times.start = pc.Now();
  times.hostStart = pc.host().Now();
  RunWorkout(pc, state.repetitions, state.work, state.rest, record.tension, record.rate, state.imageA, state.imageB,
             state.heartRate);
  times.end = pc.Now();
  times.hostEnd = pc.host().Now();
  Countdown(pc, 5, "Prepare for pulse check...", state.heartRate);
  const std::optional<std::int16_t> strapBeats = CountPulse(pc, state.heartRate);
  state.beats = AskBeats(pc, strapBeats);
  pc.TellSeat(SeatStatus{});  // the workout is over
  ApplyProgression(state.tables, record, state.beats);
  record.lastDate = CurrentDateText(pc);
  return times;
}

// A workout as the log and the heart-rate file keep it.
struct FinishedWorkout {
  LogEntry entry;
  std::vector<std::optional<std::int16_t>> heartRates;  // each second of the rowing; none without a strap
};

FinishedWorkout Finished(const Pc& pc, const ProgramState& state, const TrainerRecord& before,
                         const RowingTimes& times) {
  FinishedWorkout finished;
  if (state.heartRate != nullptr) finished.heartRates = HeartRateEachSecond(*state.heartRate, times);
  finished.entry = LoggedWorkout(pc, state, before, times, state.logbook->utcOffsetMinutes, finished.heartRates);
  return finished;
}

// After the profile is saved: a log that cannot be written is noted for the
// report after the end, handed with its line to whoever asked to hear of it
// at once, and the program goes on as if there were no log. The strap's
// readings go to their own file after the log's line.
void LogWorkout(const FinishedWorkout& finished, ProgramState& state) {
  LogbookState& logbook = *state.logbook;
  const std::string failure = AppendToLog(finished.entry, state.files);
  if (!failure.empty()) {
    if (logbook.failures++ == 0) logbook.firstFailure = failure;
    if (logbook.onLogFailure) logbook.onLogFailure(failure, LogLine(finished.entry));
  }
  if (state.heartRate == nullptr) return;
  const std::string heartRateFailure = AppendHeartRates(finished.entry.start, finished.heartRates, state.files);
  if (!heartRateFailure.empty() && logbook.heartRateFailures++ == 0) logbook.firstHeartRateFailure = heartRateFailure;
}

[[noreturn]] void ExitSteps(Pc& pc) {
  SetTextWidth(pc, 80);
  SetColours(pc, pc_colour::kWhite, pc_colour::kBlack);
  ClearScreen(pc);
  EndProgram();
}

}  // namespace

void RunMainLoop(Pc& pc, ProgramState& state) {
  for (;;) {
    LoadRecord(state.record, state.files);
    DeriveWorkout(state.tables, state.record.level, state.repetitions, state.work, state.rest);
    state.startBar = course_strip::kStartBar;
    state.finishBar = course_strip::kFinishBar;
    DrawCourse(pc, state.startBar, state.finishBar, state.repetitions, state.imageB);
    SetColours(pc, pc_colour::kBrightWhite, pc_colour::kBlue);
    ShowUserPanel(pc, state);
    if (SelectionIs(state.selection, 'X', 'x')) ExitSteps(pc);
    std::optional<FinishedWorkout> finished;
    if (SelectionIs(state.selection, 'S', 's')) {
      const TrainerRecord before = state.record;
      const RowingTimes times = Workout(pc, state);
      if (state.logbook != nullptr) finished = Finished(pc, state, before, times);
    } else if (SelectionIs(state.selection, 'E', 'e')) {
      EditParameters(pc, state.record);
    } else {
      ResetRecord(pc, state.record);
      ResetPulseHistory(state.tables, state.record);
    }
    SaveRecord(state.record, state.files);
    if (finished) LogWorkout(*finished, state);
  }
}

}  // namespace vornak

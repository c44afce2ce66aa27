#include "training/internal/pulse_check.h"

#include <cmath>

#include "platform/console/line_input.h"
#include "platform/console/print_format.h"
#include "platform/console/text_console.h"
#include "platform/pc_colours.h"
#include "platform/sound/sleep.h"
#include "platform/sound/tone_queue.h"
#include "screens/status_panel.h"
#include "training/internal/play_tone.h"
#include "training/internal/strap_rate_line.h"

namespace vornak {
namespace {

// No pulse is 0, negative or above 240 a minute: an empty answer (a stray
// Enter) or a slip of the finger (300 for 30) would otherwise move the level
// the wrong way.
constexpr std::int16_t kFewestBeats = 1;
constexpr std::int16_t kMostBeats = 60;

}  // namespace

void Countdown(Pc& pc, std::int16_t n, const std::string& message, HeartRateSource* heartRate) {
  const std::string centred = CenterText(message, 80);
  SetColours(pc, pc_colour::kBrightWhite, pc_colour::kRed);
  ClearTextWindow(pc);
  MoveCursor(pc, std::int16_t{13}, std::int16_t{1});
  PrintText(pc, centred);
  NewLine(pc);
  SeatStatus seat;
  seat.phase = message;
  pc.TellSeat(seat);
  StrapRateLine strapRate(pc, heartRate);
  strapRate.Show();
  // A tone request returns while two tones still wait ahead of what is
  // heard, so the program runs a pair ahead of the sound: the request for the
  // last of n + 1 pairs returns in the last service period of the n-th pair.
  // The stop then throws the extra pair away unheard, and the countdown
  // sounds n pairs and lasts as long as they do.
  for (int i = 1; i <= n + 1; ++i) DoubleBeep(pc, 1000, 500);
  // Length 0 is the stop: it cuts the sounding tone and drops the waiting
  // ones; a stop's frequency is never looked at.
  QueueTone(pc, 32767, 0);
  SetColours(pc, pc_colour::kWhite, pc_colour::kBlack);
}

void DoubleBeep(Pc& pc, std::int16_t first, std::int16_t second) {
  QueueTone(pc, first, 10);
  QueueTone(pc, second, 10);
}

std::optional<std::int16_t> CountPulse(Pc& pc, HeartRateSource* heartRate) {
  Nanoseconds from{0};
  StrapRateLine strapRate(pc, heartRate);
  for (int second = 1; second <= 15; ++second) {
    ShowStatus(pc, pc_colour::kBrightWhite, pc_colour::kBrown, "PULSE", 0, 0, static_cast<std::int16_t>(second));
    if (second == 1) from = pc.host().Now();
    strapRate.Show();
    PlayTone(pc, 100, 1);
    SleepSeconds(pc, 1);
  }
  if (heartRate == nullptr || !pc.keys().Empty()) return std::nullopt;
  const std::optional<double> beats = heartRate->BeatsBetween(from, pc.host().Now());
  if (!beats) return std::nullopt;
  const double rounded = std::round(*beats);
  if (rounded < kFewestBeats || rounded > kMostBeats) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::int16_t AskBeats(Pc& pc, std::optional<std::int16_t> strapBeats) {
  ClearTextWindow(pc);
  MoveCursor(pc, std::int16_t{12}, std::int16_t{10});
  if (strapBeats) {
    for (const char digit : std::to_string(*strapBeats)) pc.keys().Push({static_cast<std::uint8_t>(digit), 0});
  }
  for (;;) {
    const std::int16_t beats = InputInteger(pc, "# BEATS =", true);
    if (beats >= kFewestBeats && beats <= kMostBeats) return beats;
    ShowRedoFromStart(pc);
  }
}

}  // namespace vornak

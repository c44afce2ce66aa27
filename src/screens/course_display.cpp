/*
 * Lays out the top of the workout screen. DrawCourse sets the graphics mode, opens a viewport over
 * the strip and draws bars, dividers and rower in strip coordinates. It then writes the two
 * banners through a text window widened for them. DividerPositions holds only the arithmetic, so
 * the spacing can be worked out without a Pc.
 */
#include "screens/course_display.h"

#include <cmath>

#include "platform/console/text_console.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/fill_box.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/styled_line.h"
#include "platform/graphics/viewport.h"
#include "platform/pc_colours.h"
#include "screens/course_strip.h"

namespace vornak {
namespace {

constexpr std::uint8_t kStripColour = pc_colour::kBlue;
constexpr std::uint8_t kBarColour = pc_colour::kCyan;
constexpr std::uint16_t kDividerStyle = 0xCCCC;
// Tied to the viewport in DrawCourse: screen rows 10 to 60 are strip rows 0 to 50.
constexpr std::int16_t kStripBottom = 50;  // strip rows 0 to 50

const char* const kTopBanner = ">>>>>>>>>>>>>>>>>>>>>> QUIRDEL SYSTEMS * VORNAK MASTER V2.0 <<<<<<<<<<<<<<<<<<<<";
const char* const kBottomBanner = ">>>>>S>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> * <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<F<<<";

void DrawBar(Pc& pc, std::int16_t x) { FillBox(pc, x, 0, static_cast<std::int16_t>(x + 2), kStripBottom, kBarColour); }

}  // namespace

std::vector<std::int16_t> DividerPositions(std::int16_t startBar, std::int16_t finishBar, std::int16_t repetitions) {
  std::vector<std::int16_t> positions;
  if (repetitions <= 1) return positions;
  // The step is rounded down to whole pixels, so the last gap takes up the remainder. Bars at 42
  // and 610 with 3 repetitions give 568 / 3, floored to 189, and dividers at 231 and 420; the last
  // gap is 190. The early return also keeps a count of 0 out of the division.
  const double step = std::floor(static_cast<double>(finishBar - startBar) / repetitions);
  for (int i = 1; i <= repetitions - 1; ++i) positions.push_back(static_cast<std::int16_t>(startBar + i * step));
  return positions;
}

void DrawCourse(Pc& pc, std::int16_t startBar, std::int16_t finishBar, std::int16_t repetitions,
                const RowerImage& imageB) {
  ClearScreen(pc);
  SetGraphicsMode(pc);
  SetViewport(pc, 0, 10, 639, 60, kStripColour);
  DrawBar(pc, startBar);
  DrawBar(pc, finishBar);
  for (const std::int16_t x : DividerPositions(startBar, finishBar, repetitions)) {
    DrawStyledLine(pc, x, 0, x, kStripBottom, kBarColour, kDividerStyle);
  }
  BlitImage(pc, 0.0f, course_strip::kRowerTop, imageB);
  SetColours(pc, pc_colour::kBrightWhite, pc_colour::kBlue);
  // The banners stand on rows 1 and 9, outside the window of rows 10 to 25 that an earlier call
  // leaves behind, so the window is opened first.
  SetTextWindow(pc, 1, 25);
  MoveCursor(pc, std::int16_t{1}, std::nullopt);
  PrintText(pc, kTopBanner);
  NewLine(pc);
  MoveCursor(pc, std::int16_t{9}, std::nullopt);
  PrintText(pc, kBottomBanner);
  NewLine(pc);
  // Narrowed again so that the screens that clear the text window leave the strip and banners
  // standing.
  SetTextWindow(pc, 10, 25);
}

}  // namespace vornak

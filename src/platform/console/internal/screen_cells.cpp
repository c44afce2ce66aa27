/*
 * Does each screen operation in the current display mode: graphics calls go to the pixel
 * functions, and text calls write character and attribute pairs into video memory and then report
 * the change. Rows count from 1.
 */
#include "platform/console/internal/screen_cells.h"

#include <algorithm>

#include "platform/graphics/text_pixels.h"

namespace vornak {
namespace {

bool InGraphics(const Pc& pc) { return pc.video().console.mode == DisplayMode::kGraphics; }

TextCell* TextRow(VideoMemory& video, int row) { return video.text.data() + (row - 1) * kTextColumns; }

}  // namespace

std::uint8_t CurrentAttribute(const ConsoleState& console) {
  // Foreground 30 on background 1 gives 16 + 14 = 30, and 158 with the blink bit.
  int attribute = 16 * (console.background % 8) + console.foreground % 16;
  if (console.foreground >= 16) attribute += 128;
  return static_cast<std::uint8_t>(attribute);
}

void PutCharacter(Pc& pc, int row, int column, std::uint8_t code) {
  if (InGraphics(pc)) {
    DrawGlyphCell(pc, row, column, code, static_cast<std::uint8_t>(pc.console().foreground));
    return;
  }
  pc.video().Cell(row, column) = TextCell{code, CurrentAttribute(pc.console())};
  pc.Changed();
}

void BlankRows(Pc& pc, int top, int bottom) {
  if (InGraphics(pc)) {
    BlankPixelRows(pc, top, bottom);
    return;
  }
  std::fill(TextRow(pc.video(), top), TextRow(pc.video(), bottom + 1), TextCell{' ', CurrentAttribute(pc.console())});
  pc.Changed();
}

void ScrollRows(Pc& pc, int top, int bottom) {
  if (InGraphics(pc)) {
    ScrollPixelRows(pc, top, bottom);
    return;
  }
  // Copying forwards is right for this overlap, as each row is read before it is overwritten. A
  // single row has nothing to move and is only blanked.
  if (bottom > top) std::copy(TextRow(pc.video(), top + 1), TextRow(pc.video(), bottom + 1), TextRow(pc.video(), top));
  BlankRows(pc, bottom, bottom);
}

}  // namespace vornak

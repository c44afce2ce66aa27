/*
 * Turns video memory into an image of palette indices 0 to 15, one byte a pixel, and separately
 * expands such an image to RGB bytes. RenderFrame branches on the display mode; either branch
 * sizes the image first, because the drawing code writes through raw pointers or iterators without
 * bounds checks. In text mode the cells are painted before the cursor, which overwrites their
 * pixels. The blink and cursor phases come from the caller's options, so nothing here keeps time
 * or state between frames.
 */
#include "host/frame_render.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "host/pc_palette.h"

namespace vornak {
namespace {

constexpr int kCellWidth = 8;
constexpr int kTextCellHeight = 16;
constexpr int kTextWidth = kTextColumns * kCellWidth;
constexpr int kTextHeight = kTextRows * kTextCellHeight;
constexpr int kMaxFontRows = 16;  // what a Font can hold

constexpr std::uint8_t kBlinkBit = 0x80;
// The thin overwrite cursor and the half-cell insert cursor: first pixel row.
constexpr int kOverwriteCursorTop = kTextCellHeight - 2;
constexpr int kInsertCursorTop = kTextCellHeight / 2;

void Resize(IndexedImage& image, int width, int height) {
  image.width = width;
  image.height = height;
  image.colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

// Uses image.width as the row stride, so the image must already have its final size.
std::uint8_t* PixelAt(IndexedImage& image, int x, int y) {
  return image.colours.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
         static_cast<std::size_t>(x);
}

// Rows of the font that can be used; a font higher than a Font holds is
// treated as having none rather than read out of bounds.
int UsableGlyphRows(const Font& font) {
  // Zero rows make every cell plain background, since DrawTextCell then never reads the glyph.
  return font.height >= 1 && font.height <= kMaxFontRows ? std::min(font.height, kTextCellHeight) : 0;
}

void DrawTextCell(const Font& font, int glyphRows, const TextCell& cell, bool blinkVisible, std::uint8_t* topLeft,
                  int stride) {
  const auto foreground = static_cast<std::uint8_t>(cell.attribute & 0x0F);
  // Only three bits of background, because bit 7 means blink: attribute 0x9E gives foreground 14
  // on background 1, blinking.
  const auto background = static_cast<std::uint8_t>((cell.attribute >> 4) & 0x07);
  const bool hidden = (cell.attribute & kBlinkBit) != 0 && !blinkVisible;
  // A hidden blink phase drops only the glyph; the cell still gets its background, as do the rows
  // below a short font.
  const int shownRows = hidden ? 0 : glyphRows;
  const std::uint8_t* glyph = font.Glyph(cell.character);
  std::uint8_t* line = topLeft;
  for (int y = 0; y < kTextCellHeight; ++y, line += stride) {
    const unsigned bits = y < shownRows ? glyph[y] : 0u;
    for (int x = 0; x < kCellWidth; ++x) {
      // Bit 7 of a glyph row is its leftmost pixel.
      line[x] = (bits & (0x80u >> x)) != 0 ? foreground : background;
    }
  }
}

void DrawTextCursor(const VideoMemory& video, IndexedImage& out) {
  const ConsoleState& console = video.console;
  const int row = console.cursorRow;
  // A column past the right edge is drawn in the last column, whereas a row out of range draws no
  // cursor.
  const int column = std::min<int>(console.cursorColumn, kTextColumns);
  if (row < 1 || row > kTextRows || column < 1) return;
  // The cursor takes the cell's foreground without the blink bit, so it stays visible while a
  // blinking glyph is hidden.
  const auto colour = static_cast<std::uint8_t>(video.Cell(row, column).attribute & 0x0F);
  const int top = console.cursorInsertShape ? kInsertCursorTop : kOverwriteCursorTop;
  for (int y = top; y < kTextCellHeight; ++y) {
    std::uint8_t* line = PixelAt(out, (column - 1) * kCellWidth, (row - 1) * kTextCellHeight + y);
    std::fill(line, line + kCellWidth, colour);
  }
}

void RenderTextMode(const VideoMemory& video, const FrameOptions& options, IndexedImage& out) {
  Resize(out, kTextWidth, kTextHeight);
  const int glyphRows = UsableGlyphRows(video.textFont);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      DrawTextCell(video.textFont, glyphRows, video.Cell(row, column), options.blinkVisible,
                   PixelAt(out, (column - 1) * kCellWidth, (row - 1) * kTextCellHeight), kTextWidth);
    }
  }
  if (video.console.cursorShown && options.cursorVisible) DrawTextCursor(video, out);
}

void RenderGraphicsMode(const VideoMemory& video, IndexedImage& out) {
  Resize(out, kGraphicsWidth, kGraphicsHeight);
  const GraphicsPlane& plane = video.graphics;
  std::array<std::uint8_t, 16> shown{};
  // Masking the 16 entries once here leaves one lookup per pixel; a pixel of 0x13 uses entry 3.
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = static_cast<std::uint8_t>(plane.palette[i] & 0x0F);
  std::transform(plane.pixels.begin(), plane.pixels.end(), out.colours.begin(),
                 [&shown](std::uint8_t pixel) { return shown[pixel & 0x0Fu]; });
}

}  // namespace

void RenderFrame(const VideoMemory& video, const FrameOptions& options, IndexedImage& out) {
  if (video.console.mode == DisplayMode::kGraphics) {
    RenderGraphicsMode(video, out);
  } else {
    RenderTextMode(video, options, out);
  }
}

void ToRgb(const IndexedImage& image, std::vector<std::uint8_t>& rgb) {
  rgb.resize(image.colours.size() * 3);
  std::uint8_t* out = rgb.data();
  for (const std::uint8_t colour : image.colours) {
    // The mask keeps the lookup within 16 shades whatever byte the image holds.
    const Rgb& shade = kPcPalette[colour & 0x0Fu];
    out[0] = shade.r;
    out[1] = shade.g;
    out[2] = shade.b;
    out += 3;
  }
}

bool HasBlinkingGlyphs(const VideoMemory& video) {
  if (video.console.mode != DisplayMode::kText) return false;
  for (const TextCell& cell : video.text) {
    // Judged by the attribute alone, so a blank cell with the blink bit counts too.
    if ((cell.attribute & kBlinkBit) != 0) return true;
  }
  return false;
}

bool ShowsTextCursor(const VideoMemory& video) {
  return video.console.mode == DisplayMode::kText && video.console.cursorShown;
}

}  // namespace vornak

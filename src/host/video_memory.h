// The emulated display adapter's memory: what the platform layer writes and
// the hosts read. Nothing here has behaviour; it is the picture of the screen
// plus the few console registers a host needs to show it (the cursor) or to
// report it (the simulator's `state`).
#pragma once

#include <array>
#include <cstdint>

namespace vornak {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 200;

enum class DisplayMode : std::uint8_t { kText, kGraphics };

// The console registers. Rows and columns count from 1; cursorColumn 81 means
// the last character filled column 80 (the cursor shows in column 80).
struct ConsoleState {
  DisplayMode mode = DisplayMode::kText;
  std::int16_t cursorRow = 1;
  std::int16_t cursorColumn = 1;
  std::int16_t windowTop = 1;
  std::int16_t windowBottom = 24;
  std::int16_t foreground = 7;
  std::int16_t background = 0;
  bool cursorShown = false;
  // Insert mode of the line editor: the cursor covers the lower half of the
  // cell instead of a thin line (text mode) or the whole cell (graphics mode).
  bool cursorInsertShape = false;
};

struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
};

// A bitmap font of 256 glyphs, 8 pixels wide; row byte bit 7 is the left pixel.
struct Font {
  int height = 0;
  std::array<std::uint8_t, 256 * 16> rows{};
  const std::uint8_t* Glyph(std::uint8_t code) const {
    return &rows[static_cast<std::size_t>(code) * static_cast<std::size_t>(height)];
  }
};

// In the graphics mode a text cell remembers the character last drawn into
// it, so hosts without pixels (a terminal) can show text as text. Graphics
// drawn over the cell clears the mark.
inline constexpr std::int16_t kNoCharacter = -1;

struct GraphicsPlane {
  std::array<std::uint8_t, kGraphicsWidth * kGraphicsHeight> pixels{};  // 4-bit attributes
  std::array<std::uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::array<std::int16_t, kTextRows * kTextColumns> cellCharacter{};
  std::array<std::uint8_t, kTextRows * kTextColumns> cellForeground{};

  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)]; }
};

struct VideoMemory {
  ConsoleState console;
  std::array<TextCell, kTextRows * kTextColumns> text{};
  GraphicsPlane graphics;
  // The character generator of the text mode (8x16), loaded at start.
  Font textFont;
  // Counts every change, so a host can tell whether a frame is needed.
  std::uint64_t generation = 0;

  TextCell& Cell(int row, int column) {
    return text[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
  const TextCell& Cell(int row, int column) const {
    return text[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
};

}  // namespace vornak

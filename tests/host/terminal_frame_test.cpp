#include "host/terminal/internal/terminal_frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace vornak {
namespace {

class TerminalFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& character : video_->graphics.cellCharacter) character = kNoCharacter;
  }
  void Mark(int row, int column, std::uint8_t character, std::uint8_t foreground) {
    const auto index = static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
    video_->graphics.cellCharacter[index] = character;
    video_->graphics.cellForeground[index] = foreground;
  }
  void FillCellPixels(int row, int column, std::uint8_t attribute) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) video_->graphics.At((column - 1) * 8 + x, (row - 1) * 8 + y) = attribute;
    }
  }
  std::unique_ptr<VideoMemory> video_ = std::make_unique<VideoMemory>();
};

TEST_F(TerminalFrameTest, TextCellsTakeGlyphAndColoursFromTheAttribute) {
  struct Case {
    std::uint8_t character, attribute;
    FrameCell expected;
  };
  const Case cases[] = {
      {'A', 0x1F, {U'A', 15, 1, false}},
      {0xC9, 0x07, {U'\u2554', 7, 0, false}},  // drawn as its glyph, never as the byte
      {0, 0x70, {U' ', 0, 7, false}},          // code 0 is the blank glyph
      {'*', 0xCE, {U'*', 14, 4, true}},        // background bit 3 is the blink bit
      {'x', 0x8F, {U'x', 15, 0, true}},
  };
  for (const Case& c : cases) {
    video_->Cell(3, 7) = {c.character, c.attribute};
    EXPECT_EQ(ComposeFrame(*video_).At(3, 7), c.expected) << int{c.attribute};
  }
}

TEST_F(TerminalFrameTest, BlinkIsKnownPerFrame) {
  EXPECT_FALSE(ComposeFrame(*video_).HasBlink());
  video_->Cell(25, 80) = {'!', 0x87};
  EXPECT_TRUE(ComposeFrame(*video_).HasBlink());
  // The graphics mode shows no text cells, hence no blink.
  video_->console.mode = DisplayMode::kGraphics;
  EXPECT_FALSE(ComposeFrame(*video_).HasBlink());
}

TEST_F(TerminalFrameTest, CursorFollowsTheConsole) {
  video_->console.cursorRow = 24;
  video_->console.cursorColumn = 81;  // after a character in column 80
  video_->console.cursorShown = true;
  video_->console.cursorInsertShape = true;
  EXPECT_EQ(ComposeFrame(*video_).cursor, (FrameCursor{true, 24, 80, true}));
  video_->console.cursorShown = false;
  video_->console.cursorColumn = 5;
  EXPECT_EQ(ComposeFrame(*video_).cursor, (FrameCursor{false, 24, 5, true}));
}

TEST_F(TerminalFrameTest, GraphicsCharactersStandOnTheBackgroundColour) {
  video_->console.mode = DisplayMode::kGraphics;
  video_->graphics.palette[0] = 2;  // background green
  Mark(11, 1, '*', 15);
  Mark(11, 2, 0xDB, 0);  // a glyph in attribute 0 shows in the background colour
  FillCellPixels(11, 3, 1);
  const Frame frame = ComposeFrame(*video_);
  EXPECT_EQ(frame.At(11, 1), (FrameCell{U'*', 15, 2, false}));
  EXPECT_EQ(frame.At(11, 2), (FrameCell{U'\u2588', 2, 2, false}));
  // Unmarked cells come from their pixels.
  EXPECT_EQ(frame.At(11, 3), (FrameCell{U' ', 1, 1, false}));
  EXPECT_EQ(frame.At(12, 1), (FrameCell{U' ', 2, 2, false}));
}

TEST_F(TerminalFrameTest, GraphicsPixelsShowThroughThePalette) {
  video_->console.mode = DisplayMode::kGraphics;
  // Bottom half of cell (2, 5) in attribute 1, top half in attribute 0.
  for (int y = 12; y < 16; ++y) {
    for (int x = 32; x < 40; ++x) video_->graphics.At(x, y) = 1;
  }
  EXPECT_EQ(ComposeFrame(*video_).At(2, 5), (FrameCell{U'\u2584', 1, 0, false}));
  // A new background shows every attribute-0 pixel in its colour at once.
  video_->graphics.palette[0] = 4;
  const FrameCell cell = ComposeFrame(*video_).At(2, 5);
  EXPECT_EQ(cell.glyph == U'\u2584' ? cell.background : cell.foreground, 4);
  EXPECT_EQ(cell.glyph == U'\u2584' ? cell.foreground : cell.background, 1);
}

// The line editor's graphics cursor is an exclusive-or block in the
// foreground; the terminal draws its own cursor, so the block must not show
// as well, whether overwrite (whole cell) or insert (lower half).
TEST_F(TerminalFrameTest, TheTerminalShowsOneCursorAtAGraphicsPrompt) {
  video_->console.mode = DisplayMode::kGraphics;
  video_->graphics.palette[0] = 1;
  video_->console.foreground = 15;
  video_->console.cursorRow = 24;
  video_->console.cursorColumn = 17;
  video_->console.cursorShown = true;
  FillCellPixels(24, 17, 15);  // the block over a never-written cell
  FillCellPixels(24, 18, 15);  // a real block beside it
  Frame frame = ComposeFrame(*video_);
  EXPECT_EQ(frame.At(24, 17), (FrameCell{U' ', 1, 1, false}));
  EXPECT_EQ(frame.At(24, 18), (FrameCell{U' ', 15, 15, false}));
  EXPECT_TRUE(frame.cursor.shown);

  video_->console.cursorInsertShape = true;
  FillCellPixels(24, 17, 0);
  for (int y = 23 * 8 + 4; y < 24 * 8; ++y) {
    for (int x = 16 * 8; x < 17 * 8; ++x) video_->graphics.At(x, y) = 15;
  }
  EXPECT_EQ(ComposeFrame(*video_).At(24, 17), (FrameCell{U' ', 1, 1, false}));

  // Once the entry ends the cursor is gone and the pixels are the picture.
  video_->console.cursorShown = false;
  EXPECT_EQ(ComposeFrame(*video_).At(24, 17), (FrameCell{U'▄', 15, 1, false}));
}

}  // namespace
}  // namespace vornak

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/sim/script_driver.h"
#include "host/sim/sim_host.h"
#include "platform/console/line_editor.h"
#include "platform/console/text_console.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/viewport.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

// A host keeping a copy of every picture the program shows: in
// the line editor, one at each wait for a key.
class RecordingHost : public Host {
 public:
  explicit RecordingHost(Host& inner) : inner_(inner) {}
  Nanoseconds Now() override { return inner_.Now(); }
  CalendarTime StartTime() override { return inner_.StartTime(); }
  void Present(const VideoMemory& video) override {
    frames.push_back(std::make_unique<VideoMemory>(video));
    inner_.Present(video);
  }
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override { return inner_.WaitEvent(deadline); }
  void SoundTone(const ScheduledTone& tone) override { inner_.SoundTone(tone); }
  void StopTones(TimerCycles at) override { inner_.StopTones(at); }
  void RingBell() override { inner_.RingBell(); }
  void Shutdown(int status) override { inner_.Shutdown(status); }

  std::vector<std::unique_ptr<VideoMemory>> frames;

 private:
  Host& inner_;
};

ScriptOptions Script(const std::string& script) {
  ScriptOptions options;
  ScriptParse parsed = ParseScript(script);
  EXPECT_EQ(parsed.error, "");
  options.script = std::move(parsed.commands);
  return options;
}

// Takes the cursor block of `video` off its pixels: the shown cursor's cell,
// all of it or its lower half, exclusive-or the foreground.
void RemoveCursorBlock(VideoMemory& video) {
  const ConsoleState& console = video.console;
  const int x0 = (std::min<int>(console.cursorColumn, kTextColumns) - 1) * 8;
  const int y0 = (console.cursorRow - 1) * 8;
  for (int dy = console.cursorInsertShape ? 4 : 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) video.graphics.At(x0 + dx, y0 + dy) ^= static_cast<std::uint8_t>(console.foreground);
  }
}

// Every cell of rows top..bottom shows exactly what it holds: its character's
// glyph in its foreground on colour 0, or colour 0 alone when it holds none.
::testing::AssertionResult CellsShowTheirText(const GraphicsPlane& plane, int top, int bottom) {
  const Font& font = test::RealGraphicsFont();
  for (int row = top; row <= bottom; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const auto index = static_cast<std::size_t>((row - 1) * kTextColumns + column - 1);
      const std::int16_t character = plane.cellCharacter[index];
      for (int dy = 0; dy < 8; ++dy) {
        const std::uint8_t bits = character == kNoCharacter ? 0 : font.Glyph(static_cast<std::uint8_t>(character))[dy];
        for (int dx = 0; dx < 8; ++dx) {
          const std::uint8_t expected = (bits & (0x80 >> dx)) != 0 ? plane.cellForeground[index] : 0;
          const std::uint8_t actual = plane.At((column - 1) * 8 + dx, (row - 1) * 8 + dy);
          if (actual != expected) {
            return ::testing::AssertionFailure() << "cell " << row << "," << column << " pixel " << dx << "," << dy
                                                 << " is " << int{actual} << ", not " << int{expected};
          }
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(GraphicsCursor, StandsWhileTheEditorWaitsAndLeavesNoMarks) {
  // A line typed after a prompt near the end of the last row wraps and
  // scrolls the window; it is edited in both modes, shortened and erased.
  SimHost sim;
  ScriptDriver driver(sim, Script("type abcdefghij\n"
                                  "key Left Left Left Ins\n"
                                  "type XY\n"
                                  "key Home Del Right Right Ins\n"
                                  "type Q\n"
                                  "key End Backspace Backspace Ctrl+Left Tab\n"
                                  "key Esc\n"
                                  "type ok\n"
                                  "key Enter\n"));
  RecordingHost host(driver);
  Pc pc(host, test::RealGraphicsFont(), test::RealTextFont());
  SetGraphicsMode(pc);
  SetViewport(pc, 0, 10, 639, 60, 1);
  SetColours(pc, 14, 1);
  SetTextWindow(pc, 10, 25);
  MoveCursor(pc, 25, 72);
  WriteCharacters(pc, "NAME? ");

  EXPECT_EQ(EditLine(pc), "ok");

  int insertFrames = 0;
  for (std::size_t n = 0; n < host.frames.size(); ++n) {
    VideoMemory& frame = *host.frames[n];
    ASSERT_TRUE(frame.console.cursorShown) << "frame " << n;
    insertFrames += frame.console.cursorInsertShape;
    // Without its cursor block, each picture shows exactly its text: the
    // block was there, of the right shape, and nothing else was.
    RemoveCursorBlock(frame);
    ASSERT_TRUE(CellsShowTheirText(frame.graphics, 10, 25)) << "frame " << n;
  }
  EXPECT_GE(host.frames.size(), 30u);
  EXPECT_GT(insertFrames, 0);
  EXPECT_FALSE(pc.console().cursorShown);
  EXPECT_TRUE(CellsShowTheirText(pc.video().graphics, 10, 25));
  // Only the prompt is left, scrolled up one row with the line.
  EXPECT_EQ(pc.video().graphics.cellCharacter[23 * kTextColumns + 71], 'N');
  for (int y = 10; y <= 60; ++y) ASSERT_EQ(pc.video().graphics.At(320, y), 1);
}

}  // namespace
}  // namespace vornak

#include "host/terminal/internal/terminal_look.h"

#include <gtest/gtest.h>

#include <string>

#include "host/terminal/internal/terminal_blocks.h"
#include "host/terminal/internal/terminal_cell.h"

namespace vornak {
namespace {

constexpr bool kBold = true;
constexpr bool kBlink = true;
constexpr bool kReverse = true;

CellStyle Style(int foreground, int background, bool bold = false, bool blink = false, bool reverse = false) {
  return {foreground, background, bold, blink, reverse};
}

// Four cells of the program's screens, and how each terminal draws them.
const FrameCell kStroke{U'S', 15, 2};    // the drive of a stroke: bright white on green
const FrameCell kRest{U'R', 15, 9};      // the second half of a rest: on light blue
const FrameCell kStripEdge{U'▀', 3, 1};  // a course bar's upper half over the blue strip
const FrameCell kBoxCorner{U'╔', 7, 0};  // a corner of a double-lined box, from a name in the profile

struct LookCase {
  const char* name;
  TerminalDescription terminal;
  TerminalLook look;
  TerminalCell stroke, rest, stripEdge, boxCorner;
};

class TerminalLookChoice : public testing::TestWithParam<LookCase> {};

TEST_P(TerminalLookChoice, ColoursAndGlyphsFollowTheTerminal) {
  const LookCase& c = GetParam();
  std::string refusal;
  const std::optional<TerminalLook> look = ChooseTerminalLook(c.terminal, refusal);
  ASSERT_TRUE(look.has_value()) << refusal;
  EXPECT_EQ(*look, c.look);
  EXPECT_EQ(TerminalCellOf(kStroke, *look), c.stroke);
  EXPECT_EQ(TerminalCellOf(kRest, *look), c.rest);
  EXPECT_EQ(TerminalCellOf(kStripEdge, *look), c.stripEdge);
  EXPECT_EQ(TerminalCellOf(kBoxCorner, *look), c.boxCorner);
}

constexpr ColourDepth kNone = ColourDepth::kNone;
constexpr ColourDepth kEight = ColourDepth::kEight;
constexpr ColourDepth kSixteen = ColourDepth::kSixteen;
constexpr ColourDepth k256 = ColourDepth::k256;
constexpr ColourDepth kDirect = ColourDepth::kDirect;
constexpr GlyphSet kUnicode = GlyphSet::kUnicode;
constexpr GlyphSet kPcCharacters = GlyphSet::kPcCharacters;
constexpr GlyphSet kAscii = GlyphSet::kAscii;

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalLookChoice,
                         testing::Values(
                             // The PC's exact colours: as red, green and blue (black past the
                             // numbers read as theme colours), or the fixed 256-colour entries.
                             LookCase{"direct",
                                      {"xterm-direct", kDirectColours, true, true},
                                      {kDirect, false, kUnicode},
                                      {U'S', 0, Style(0xFFFFFF, 0x00AA00)},
                                      {U'R', 0, Style(0xFFFFFF, 0x5555FF)},
                                      {U'▀', 0, Style(0x00AAAA, 0x0000AA)},
                                      {U'╔', 0, Style(0xAAAAAA, 8)}},
                             LookCase{"xterm256",
                                      {"xterm-256color", 256, true, true},
                                      {k256, false, kUnicode},
                                      {U'S', 0, Style(231, 34)},
                                      {U'R', 0, Style(231, 63)},
                                      {U'▀', 0, Style(37, 19)},
                                      {U'╔', 0, Style(248, 16)}},
                             LookCase{"sixteen",
                                      {"xterm-16color", 16, true, true},
                                      {kSixteen, false, kUnicode},
                                      {U'S', 0, Style(15, 2)},
                                      {U'R', 0, Style(15, 12)},
                                      {U'▀', 0, Style(6, 4)},
                                      {U'╔', 0, Style(7, 0)}},
                             // 8 colours: bold for bright; light blue dims to blue.
                             LookCase{"xterm",
                                      {"xterm", 8, true, true},
                                      {kEight, false, kUnicode},
                                      {U'S', 0, Style(7, 2, kBold)},
                                      {U'R', 0, Style(7, 4, kBold)},
                                      {U'▀', 0, Style(6, 4)},
                                      {U'╔', 0, Style(7, 0)}},
                             // The Linux console reaches the bright backgrounds through blink,
                             // and its fonts hold the PC's characters.
                             LookCase{"linuxConsole",
                                      {"linux", 8, true, true},
                                      {kEight, true, kPcCharacters},
                                      {U'S', 0, Style(7, 2, kBold)},
                                      {U'R', 0, Style(7, 4, kBold, kBlink)},
                                      {U'▀', 0, Style(6, 4)},
                                      {U'╔', 0, Style(7, 0)}},
                             // No colours: light backgrounds in reverse video, so the drive
                             // (green) stands apart from the return (magenta, dark).
                             LookCase{"vt100",
                                      {"vt100", -1, true, true},
                                      {kNone, false, kUnicode},
                                      {U'S', 0, Style(-1, -1, kBold, false, kReverse)},
                                      {U'R', 0, Style(-1, -1, kBold, false, kReverse)},
                                      {U'▀', 0, Style(-1, -1)},
                                      {U'╔', 0, Style(-1, -1)}},
                             // Not UTF-8: lines from the alternate character set, blocks as
                             // whole cells in one colour.
                             LookCase{"xterm256Ascii",
                                      {"xterm-256color", 256, true, false},
                                      {k256, false, kAscii},
                                      {U'S', 0, Style(231, 34)},
                                      {U'R', 0, Style(231, 63)},
                                      {U' ', 0, Style(37, 37)},
                                      {U'+', 'l', Style(248, 16)}},
                             LookCase{"vt100Ascii",
                                      {"vt100", -1, true, false},
                                      {kNone, false, kAscii},
                                      {U'S', 0, Style(-1, -1, kBold, false, kReverse)},
                                      {U'R', 0, Style(-1, -1, kBold, false, kReverse)},
                                      {U' ', 0, Style(-1, -1, false, false, kReverse)},
                                      {U'+', 'l', Style(-1, -1)}}),
                         [](const testing::TestParamInfo<LookCase>& param) { return std::string(param.param.name); });

// The Linux console's fonts have the PC's half blocks but no quadrants and
// no dashed line: each quadrant block becomes the nearest of the PC's, a
// tie going to the fuller one, and the dotted divider a colon.
TEST(TerminalLook, TheLinuxConsoleGetsThePcsOwnBlocks) {
  std::string refusal;
  const TerminalLook look = ChooseTerminalLook({"linux", 8, true, true}, refusal).value();
  struct Case {
    char32_t glyph, shown;
  };
  const Case cases[] = {
      {U' ', U' '}, {U'█', U'█'}, {U'▀', U'▀'},
      {U'▐', U'▐'}, {U'▘', U'▀'}, {U'▗', U'▄'},
      {U'▛', U'█'}, {U'▚', U'█'}, {kDashedLineGlyph, U':'},
      {U'╔', U'╔'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalCellOf({c.glyph, 3, 1}, look).glyph, c.shown) << static_cast<unsigned>(c.glyph);
  }
}

TEST(TerminalLook, TheMagentaReturnIsNotReversedOnAMonochromeTerminal) {
  std::string refusal;
  const TerminalLook look = ChooseTerminalLook({"vt100", -1, true, true}, refusal).value();
  EXPECT_FALSE(TerminalCellOf({U'R', 15, 5}, look).style.reverse);
  EXPECT_TRUE(TerminalCellOf({U'S', 15, 2}, look).style.reverse);
}

TEST(TerminalLook, OnlyATerminalThatCannotPlaceItsCursorIsRefused) {
  std::string refusal;
  EXPECT_FALSE(ChooseTerminalLook({"dumb", -1, false, true}, refusal).has_value());
  EXPECT_NE(refusal.find("'dumb'"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("TERM=xterm"), std::string::npos) << refusal;
  // Few colours and no UTF-8 are no reason to refuse.
  EXPECT_TRUE(ChooseTerminalLook({"ansi-mono", 2, true, false}, refusal).has_value());
}

TEST(TerminalLook, LocaleNamesThatAskForUtf8) {
  struct Case {
    const char* name;
    bool utf8;
  };
  const Case cases[] = {
      {"en_GB.UTF-8", true}, {"C.utf8", true}, {"de_DE.utf-8@euro", true},  {"C", false},
      {"POSIX", false},      {"", false},      {"de_DE.ISO-8859-1", false}, {"en_US", false},
      {"xx.UTF-16", false},  {"UTF-8", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleNameIsUtf8(c.name), c.utf8) << c.name;
}

}  // namespace
}  // namespace vornak

/*
 * Passes curses input through DecodeCursesInput and compares the event with the PC's character and
 * scan code. The same number means different things as a character and as a key code, so a flag
 * goes with each value. The codes of the Ctrl keys are not fixed in curses and are handed in
 * beside the input. Input that the PC has no key for gives no event, and the suspend key is
 * recognised by a separate check.
 */
#include "host/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace vornak {
namespace {

// The codes this terminal's curses gave its Ctrl+arrow keys; any numbers past
// the fixed key codes will do.
constexpr ExtendedKeyCodes kExtended{KEY_MAX + 5, KEY_MAX + 9, KEY_MAX + 2};

// One row of the key table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct KeyCase {
  const char* name;
  CursesInput input;
  HostEventKind kind;
  std::uint8_t character;
  std::uint8_t scanCode;
};

CursesInput Char(std::uint32_t c) { return {false, c}; }
// The cast turns -1 into 0xFFFFFFFF, the form in which the tests below pass it on.
CursesInput Code(int key) { return {true, static_cast<std::uint32_t>(key)}; }

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DecodesToThePcKey) {
  const KeyCase& c = GetParam();
  const std::optional<HostEvent> event = DecodeCursesInput(c.input, kExtended);
  // This has to end the test on failure, because the event is dereferenced next.
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->kind, c.kind);
  EXPECT_EQ(event->character, c.character);
  EXPECT_EQ(event->scanCode, c.scanCode);
}

constexpr auto kKey = HostEventKind::kKey;

// Several inputs meet in one PC key: byte 127, Ctrl+H and KEY_BACKSPACE all give 8 with 0x0E.
// Other control characters keep their number without a scan code, as Ctrl+A gives 1, but 3 becomes
// a break. The KEY_MAX offsets 5, 9 and 2 must stay those of kExtended.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(
        KeyCase{"letter", Char('x'), kKey, 'x', 0}, KeyCase{"space", Char(' '), kKey, ' ', 0},
        KeyCase{"tilde", Char('~'), kKey, '~', 0},
        KeyCase{"umlaut", Char(U'\u00FC'), kKey, 0x81, 0},  // PC code of the glyph
        KeyCase{"box", Char(U'\u2554'), kKey, 0xC9, 0}, KeyCase{"newline", Char('\n'), kKey, 13, 0x1C},
        KeyCase{"return", Char('\r'), kKey, 13, 0x1C}, KeyCase{"keypadEnter", Code(KEY_ENTER), kKey, 13, 0x1C},
        KeyCase{"delByte", Char(127), kKey, 8, 0x0E}, KeyCase{"ctrlH", Char(8), kKey, 8, 0x0E},
        KeyCase{"backspaceKey", Code(KEY_BACKSPACE), kKey, 8, 0x0E}, KeyCase{"tab", Char('\t'), kKey, 9, 0x0F},
        KeyCase{"esc", Char(27), kKey, 27, 0x01}, KeyCase{"ctrlC", Char(3), HostEventKind::kBreak, 0, 0},
        KeyCase{"ctrlA", Char(1), kKey, 1, 0}, KeyCase{"ctrlY", Char(25), kKey, 25, 0},
        KeyCase{"up", Code(KEY_UP), kKey, 0, 0x48}, KeyCase{"down", Code(KEY_DOWN), kKey, 0, 0x50},
        KeyCase{"left", Code(KEY_LEFT), kKey, 0, 0x4B}, KeyCase{"right", Code(KEY_RIGHT), kKey, 0, 0x4D},
        KeyCase{"home", Code(KEY_HOME), kKey, 0, 0x47}, KeyCase{"end", Code(KEY_END), kKey, 0, 0x4F},
        KeyCase{"insert", Code(KEY_IC), kKey, 0, 0x52}, KeyCase{"delete", Code(KEY_DC), kKey, 0, 0x53},
        KeyCase{"pageUp", Code(KEY_PPAGE), kKey, 0, 0x49}, KeyCase{"pageDown", Code(KEY_NPAGE), kKey, 0, 0x51},
        KeyCase{"f1", Code(KEY_F(1)), kKey, 0, 0x3B}, KeyCase{"f5", Code(KEY_F(5)), kKey, 0, 0x3F},
        KeyCase{"f10", Code(KEY_F(10)), kKey, 0, 0x44}, KeyCase{"ctrlLeft", Code(KEY_MAX + 5), kKey, 0, 0x73},
        KeyCase{"ctrlRight", Code(KEY_MAX + 9), kKey, 0, 0x74}, KeyCase{"ctrlEnd", Code(KEY_MAX + 2), kKey, 0, 0x75}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST(KeyDecoding, DropsKeysThePcHasNot) {
  // KEY_MAX + 7 lies between two codes of kExtended, so only an exact match counts.
  for (const CursesInput input : {Char(0), Char(28), Char(31), Char(U'\u20AC'), Char(U'\u4E00'), Code(KEY_F(11)),
                                  Code(KEY_RESIZE), Code(KEY_BTAB), Code(KEY_MAX + 7), Code(-1)}) {
    EXPECT_FALSE(DecodeCursesInput(input, kExtended).has_value()) << input.isKeyCode << " " << input.value;
  }
}

// Ctrl+Z stops the program, as in every full-screen terminal program; it
// is no character of a line or a key that ends a wait.
TEST(KeyDecoding, CtrlZSuspendsAndTypesNothing) {
  EXPECT_TRUE(IsSuspendKey(Char(26)));
  EXPECT_FALSE(DecodeCursesInput(Char(26), kExtended).has_value());
  // Only the character 26 suspends; the key code 26 and even KEY_SUSPEND do not.
  for (const CursesInput input : {Char(25), Char('z'), Char('Z'), Char(3), Code(26), Code(KEY_SUSPEND)}) {
    EXPECT_FALSE(IsSuspendKey(input)) << input.isKeyCode << " " << input.value;
  }
}

// KEY_MAX + 5 is Ctrl+Left under kExtended, yet gives nothing with the default codes.
TEST(KeyDecoding, TerminalWithoutCtrlArrowsHasNoSuchKeys) {
  // -1 stands for a missing key and must not match any code.
  EXPECT_FALSE(DecodeCursesInput(Code(KEY_MAX + 5), ExtendedKeyCodes{}).has_value());
  EXPECT_FALSE(DecodeCursesInput(Code(-1), ExtendedKeyCodes{}).has_value());
}

}  // namespace
}  // namespace vornak

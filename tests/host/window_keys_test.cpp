/*
 * Checks how window key-downs and typed text become PC key events. Special keys and Ctrl or Alt
 * combinations give their event from KeyDown, while plain characters come through Text, which
 * appends them to a queue as PC codes. The two calls share state in WindowKeyboard: a key-down
 * with left Alt makes the text that follows it be dropped, and AltAtNextKeyDown sets the Alt state
 * for one key-down, so the order of calls matters in these tests.
 */
#include "host/window/internal/window_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace vornak {
namespace {

constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kShift = KMOD_LSHIFT;
constexpr std::uint16_t kCtrl = KMOD_LCTRL;
constexpr std::uint16_t kRightCtrl = KMOD_RCTRL;
constexpr std::uint16_t kAlt = KMOD_LALT;
// Right Alt toggles full screen with Enter as left Alt does, but the text typed with it is kept.
constexpr std::uint16_t kAltGr = KMOD_RALT;
constexpr std::uint16_t kNumLock = KMOD_NUM;

// What a key-down must give; kTimeout stands for "no event".
struct KeyDownCase {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  bool repeat;
  HostEventKind kind;
  // 0 for keys that have only a scan code, such as the arrows; Ctrl with a letter gives the
  // letter's place in the alphabet, 1 for A and 26 for Z.
  std::uint8_t character;
  std::uint8_t scanCode;
  bool toggleFullScreen = false;
};

class KeyDownTable : public testing::TestWithParam<KeyDownCase> {};

TEST_P(KeyDownTable, GivesThePcKey) {
  const KeyDownCase& c = GetParam();
  // A keyboard of its own for each row, because Alt state left by an earlier call could alter a
  // later one.
  WindowKeyboard keyboard;
  const KeyDownAction action = keyboard.KeyDown(c.key, c.modifiers, c.repeat);
  // Compared before the return below, since the rows that toggle the screen give no event.
  EXPECT_EQ(action.toggleFullScreen, c.toggleFullScreen);
  if (c.kind == HostEventKind::kTimeout) {
    EXPECT_FALSE(action.event.has_value());
    return;
  }
  ASSERT_TRUE(action.event.has_value());
  EXPECT_EQ(action.event->kind, c.kind);
  EXPECT_EQ(action.event->character, c.character);
  EXPECT_EQ(action.event->scanCode, c.scanCode);
}

constexpr HostEventKind kKey = HostEventKind::kKey;
constexpr HostEventKind kNothing = HostEventKind::kTimeout;

// Num Lock decides keypad 7: without it the key is Home, 0x47, and with it the digit is left to
// Text. A held arrow repeats, but a held Shift does not, and a held Alt+Enter does not toggle
// again, or the window would switch back and forth.
INSTANTIATE_TEST_SUITE_P(
    WindowKeys, KeyDownTable,
    testing::Values(KeyDownCase{"Enter", SDLK_RETURN, kNone, false, kKey, 13, 0x1C},
                    KeyDownCase{"KeypadEnter", SDLK_KP_ENTER, kNumLock, false, kKey, 13, 0x1C},
                    KeyDownCase{"Esc", SDLK_ESCAPE, kNone, false, kKey, 27, 0x01},
                    KeyDownCase{"Backspace", SDLK_BACKSPACE, kNone, false, kKey, 8, 0x0E},
                    KeyDownCase{"Tab", SDLK_TAB, kNone, false, kKey, 9, 0x0F},
                    KeyDownCase{"ShiftTabHasNoCharacter", SDLK_TAB, kShift, false, kKey, 0, 0x0F},
                    KeyDownCase{"Left", SDLK_LEFT, kNone, false, kKey, 0, 0x4B},
                    KeyDownCase{"Right", SDLK_RIGHT, kNone, false, kKey, 0, 0x4D},
                    KeyDownCase{"Up", SDLK_UP, kNone, false, kKey, 0, 0x48},
                    KeyDownCase{"Down", SDLK_DOWN, kNone, false, kKey, 0, 0x50},
                    KeyDownCase{"Home", SDLK_HOME, kNone, false, kKey, 0, 0x47},
                    KeyDownCase{"End", SDLK_END, kNone, false, kKey, 0, 0x4F},
                    KeyDownCase{"Insert", SDLK_INSERT, kNone, false, kKey, 0, 0x52},
                    KeyDownCase{"Delete", SDLK_DELETE, kNone, false, kKey, 0, 0x53},
                    KeyDownCase{"PageUp", SDLK_PAGEUP, kNone, false, kKey, 0, 0x49},
                    KeyDownCase{"PageDown", SDLK_PAGEDOWN, kNone, false, kKey, 0, 0x51},
                    KeyDownCase{"CtrlLeft", SDLK_LEFT, kCtrl, false, kKey, 0, 0x73},
                    KeyDownCase{"CtrlRight", SDLK_RIGHT, kRightCtrl, false, kKey, 0, 0x74},
                    KeyDownCase{"CtrlEnd", SDLK_END, kCtrl, false, kKey, 0, 0x75},
                    KeyDownCase{"CtrlHomeIsNotHome", SDLK_HOME, kCtrl, false, kNothing, 0, 0},
                    KeyDownCase{"F1", SDLK_F1, kNone, false, kKey, 0, 0x3B},
                    KeyDownCase{"F10", SDLK_F10, kNone, false, kKey, 0, 0x44},
                    KeyDownCase{"F11IsNotAPcKey", SDLK_F11, kNone, false, kNothing, 0, 0},
                    KeyDownCase{"KeypadSevenIsHomeWithoutNumLock", SDLK_KP_7, kNone, false, kKey, 0, 0x47},
                    KeyDownCase{"KeypadPointIsDelWithoutNumLock", SDLK_KP_PERIOD, kNone, false, kKey, 0, 0x53},
                    KeyDownCase{"KeypadSevenIsTextWithNumLock", SDLK_KP_7, kNumLock, false, kNothing, 0, 0},
                    KeyDownCase{"LetterIsText", SDLK_a, kShift, false, kNothing, 0, 0},
                    KeyDownCase{"HeldKeyRepeats", SDLK_LEFT, kNone, true, kKey, 0, 0x4B},
                    KeyDownCase{"Shift", SDLK_LSHIFT, kShift, false, HostEventKind::kModifier, 0, 0},
                    KeyDownCase{"RightCtrl", SDLK_RCTRL, kRightCtrl, false, HostEventKind::kModifier, 0, 0},
                    KeyDownCase{"Alt", SDLK_LALT, kAlt, false, HostEventKind::kModifier, 0, 0},
                    KeyDownCase{"AltGr", SDLK_RALT, kAltGr, false, HostEventKind::kModifier, 0, 0},
                    KeyDownCase{"HeldShiftDoesNotRepeat", SDLK_LSHIFT, kShift, true, kNothing, 0, 0},
                    KeyDownCase{"CtrlC", SDLK_c, kCtrl, false, HostEventKind::kBreak, 0, 0},
                    KeyDownCase{"CtrlBreak", SDLK_PAUSE, kCtrl, false, HostEventKind::kBreak, 0, 0},
                    KeyDownCase{"PauseAlone", SDLK_PAUSE, kNone, false, kNothing, 0, 0},
                    KeyDownCase{"CtrlA", SDLK_a, kCtrl, false, kKey, 1, 0x1E},
                    KeyDownCase{"CtrlZ", SDLK_z, kCtrl, false, kKey, 26, 0x2C},
                    KeyDownCase{"AltX", SDLK_x, kAlt, false, kKey, 0, 0x2D},
                    KeyDownCase{"AltQ", SDLK_q, kAlt, false, kKey, 0, 0x10},
                    KeyDownCase{"AltEnterToggles", SDLK_RETURN, kAlt, false, kNothing, 0, 0, true},
                    KeyDownCase{"AltGrEnterToggles", SDLK_KP_ENTER, kAltGr, false, kNothing, 0, 0, true},
                    KeyDownCase{"HeldAltEnterTogglesOnce", SDLK_RETURN, kAlt, true, kNothing, 0, 0, false}),
    [](const testing::TestParamInfo<KeyDownCase>& param) { return std::string(param.param.name); });

// Collects the characters of the events as bytes, in order, and checks on the way that each is a
// key without a scan code, as Text gives them. The checks do not stop the loop, so the string is
// complete even when one fails.
std::string Codes(const std::deque<HostEvent>& events) {
  std::string codes;
  for (const HostEvent& event : events) {
    EXPECT_EQ(event.kind, HostEventKind::kKey);
    EXPECT_EQ(event.scanCode, 0);
    codes.push_back(static_cast<char>(event.character));
  }
  return codes;
}

TEST(WindowText, GivesEachCharacterAsItsPcCodeAndDropsThoseWithoutAGlyph) {
  WindowKeyboard keyboard;
  std::deque<HostEvent> events;
  keyboard.Text("E", events);
  keyboard.Text("a\xC3\xA9\xE2\x82\xAC\xC2\xB0z", events);  // a, e acute, euro sign, degree sign, z
  // The euro sign has no PC glyph and leaves no gap; e acute becomes 0x82 and the degree sign
  // 0xF8.
  EXPECT_EQ(Codes(events), "Ea\x82\xF8z");
}

// A malformed sequence (host/utf8.h reads it) types nothing; the characters
// around it, and one that cut it short, are typed.
TEST(WindowText, DropsMalformedSequencesAndKeepsTheCharactersAroundThem) {
  WindowKeyboard keyboard;
  std::deque<HostEvent> events;
  keyboard.Text("a\xC3", events);                          // cut by the end
  // Here 80 is dropped, k typed, E2 96 dropped when m cuts it short, m typed, and C0 and AF
  // dropped one after the other.
  keyboard.Text("\x80k\xE2\x96m\xC0\xAF", events);         // stray, cut by a letter, overlong
  keyboard.Text("\xED\xA0\x80\xF4\x90\x80\x80n", events);  // a surrogate, beyond U+10FFFF
  // E2 96 is dropped, then the full E2 96 91 is read anew as U+2591, which is 0xB0 on the PC.
  keyboard.Text("\xE2\x96\xE2\x96\x91", events);           // cut by a character: the shade is typed
  EXPECT_EQ(Codes(events), "akmn\xB0");
}

TEST(WindowText, DropsTextTypedWithLeftAltThatTheKeyDownAlreadyGave) {
  WindowKeyboard keyboard;
  std::deque<HostEvent> events;
  // KeyDown returns its event and does not put it in the queue, so the queue shows only what Text
  // adds.
  keyboard.KeyDown(SDLK_x, kAlt, false);
  keyboard.Text("x", events);
  EXPECT_TRUE(events.empty());
  // A key-down without Alt ends the dropping, so the same text is typed now.
  keyboard.KeyDown(SDLK_x, kNone, false);
  keyboard.Text("x", events);
  // AltGr makes characters on many layouts: they stay.
  keyboard.KeyDown(SDLK_q, kAltGr, false);
  keyboard.Text("@", events);
  EXPECT_EQ(Codes(events), "x@");
}

// SDL's modifier flags are its own record of the keys, which it resets
// when the window loses the keyboard focus (as a full-screen switch may make
// it do) and reconciles later; the window system's state at the key press
// says what was held then, and wins, once, for the key-down of that press.
TEST(WindowKeyState, AltAsTheWindowSystemGaveItWithTheKeyPressWins) {
  struct Case {
    const char* what;
    std::uint16_t sdlModifiers;
    // Passed to AltAtNextKeyDown; where it disagrees with the flags, this value decides.
    bool altAtThePress;
    bool toggles;  // else Enter
  };
  for (const Case c :
       {Case{"flags reset while Alt is held", kNone, true, true}, Case{"right Alt held", kAltGr, true, true},
        Case{"flags that still hold an Alt let go", kAlt, false, false}, Case{"both agree on Alt", kAlt, true, true},
        Case{"both agree on none", kNone, false, false}}) {
    SCOPED_TRACE(c.what);
    WindowKeyboard keyboard;
    keyboard.AltAtNextKeyDown(c.altAtThePress);
    const KeyDownAction action = keyboard.KeyDown(SDLK_RETURN, c.sdlModifiers, false);
    EXPECT_EQ(action.toggleFullScreen, c.toggles);
    // Either the screen toggles or Enter arrives, never both and never neither.
    EXPECT_EQ(action.event.has_value(), !c.toggles);
    // The next key-down without a state of its own goes by SDL's flags.
    EXPECT_EQ(keyboard.KeyDown(SDLK_RETURN, kNone, false).toggleFullScreen, false);
  }
}

TEST(WindowKeyState, AltLetterByTheKeyPressStateGivesTheScanCodeAndNoText) {
  WindowKeyboard keyboard;
  keyboard.AltAtNextKeyDown(true);
  // The flags say no Alt, so only the state given above can lead to the scan code, X's 0x2D as in
  // the AltX row.
  const KeyDownAction action = keyboard.KeyDown(SDLK_x, kNone, false);
  ASSERT_TRUE(action.event.has_value());
  EXPECT_EQ(action.event->scanCode, 0x2D);
  std::deque<HostEvent> events;
  // Dropping must follow the Alt state that KeyDown went by, not SDL's flags, or the one press
  // would arrive twice.
  keyboard.Text("x", events);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace vornak

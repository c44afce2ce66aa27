// The browser's keys as the PC's, the way the window maps the keyboard.
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>


namespace vornak {
namespace {

struct KeyCase {
  std::string_view name;
  // As the rows fill it, the name is followed by Ctrl, Alt, Shift and a held key's repeat, so
  // {"Tab", false, false, true} is Shift+Tab.
  WebKeyPress press;
  // Empty when the program gets no event, as for a character without a PC glyph.
  std::optional<HostEvent> expected;
  bool fullScreen = false;
};

const HostEvent kBreak = HostEvent::Of(HostEventKind::kBreak);
const HostEvent kModifier = HostEvent::Of(HostEventKind::kModifier);

// The letters' scan codes are indexed from 'a', so x takes entry 23. Ctrl+A carries a control
// character and a scan code, Alt+X only the scan code. Function keys count up from F1, which puts
// F10 at kF1 + 9.
const KeyCase kCases[] = {
    {"Letter", {"a"}, HostEvent::Character('a')},
    {"CapitalLetter", {"S", false, false, true}, HostEvent::Character('S')},
    {"Digit", {"7"}, HostEvent::Character('7')},
    {"Space", {" "}, HostEvent::Character(' ')},
    {"PcGlyph", {"\xc3\xa6"}, HostEvent::Character(0x91)},  // æ
    {"NoPcGlyph", {"\xe2\x82\xac"}, std::nullopt},          // €
    {"Enter", {"Enter"}, kEnterKey},
    {"Escape", {"Escape"}, kEscKey},
    {"Backspace", {"Backspace"}, kBackspaceKey},
    {"Tab", {"Tab"}, kTabKey},
    {"ShiftTab", {"Tab", false, false, true}, HostEvent::Scan(scan::kTab)},
    {"Left", {"ArrowLeft"}, HostEvent::Scan(scan::kLeft)},
    {"CtrlLeft", {"ArrowLeft", true}, HostEvent::Scan(scan::kCtrlLeft)},
    {"CtrlEnd", {"End", true}, HostEvent::Scan(scan::kCtrlEnd)},
    {"CtrlHome", {"Home", true}, HostEvent::Scan(scan::kHome)},
    {"Delete", {"Delete"}, HostEvent::Scan(scan::kDelete)},
    {"F1", {"F1"}, HostEvent::Scan(scan::kF1)},
    {"F10", {"F10"}, HostEvent::Scan(scan::kF1 + 9)},
    {"F12", {"F12"}, std::nullopt},
    {"ShiftAlone", {"Shift"}, kModifier},
    {"CtrlHeld", {"Control", true, false, false, true}, std::nullopt},
    {"CtrlC", {"c", true}, kBreak},
    {"CtrlCapitalC", {"C", true, false, true}, kBreak},
    {"Pause", {"Pause"}, kBreak},
    {"CtrlPause", {"Cancel", true}, kBreak},
    {"CtrlA", {"a", true}, HostEvent::Character(control::kCtrlA, scan::kLetters[0])},
    {"AltX", {"x", false, true}, HostEvent::Scan(scan::kLetters['x' - 'a'])},
    {"CtrlDigitIsTheBrowsers", {"1", true}, std::nullopt},
    {"AltEnter", {"Enter", false, true}, std::nullopt, true},
    {"F11", {"F11"}, std::nullopt, true},
    {"UnknownName", {"AudioVolumeUp"}, std::nullopt},
};

class WebKey : public testing::TestWithParam<KeyCase> {};

TEST_P(WebKey, MapsAsTheWindowDoes) {
  const WebKeyAction action = MapWebKey(GetParam().press);
  // Both must hold an event or both lack one; the test stops here otherwise, so reading the
  // expected event below cannot touch an empty value.
  ASSERT_EQ(action.event.has_value(), GetParam().expected.has_value());
  if (action.event) {
    EXPECT_EQ(action.event->kind, GetParam().expected->kind);
    EXPECT_EQ(action.event->character, GetParam().expected->character);
    EXPECT_EQ(action.event->scanCode, GetParam().expected->scanCode);
  }
  // Compared for every row, so ordinary keys are also shown to leave the screen mode alone.
  EXPECT_EQ(action.toggleFullScreen, GetParam().fullScreen);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, WebKey, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vornak

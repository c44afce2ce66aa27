#include "host/sim/sim_script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vornak {
namespace {

// The text of a type command as the PC's character codes; every byte of the
// text is checked as UTF-8 (host/utf8.h), and one malformed sequence or one
// character the PC cannot type refuses the line, naming it, and the script.
TEST(SimScript, TypedTextIsStrictUtf8OfPcCharacters) {
  struct Case {
    const char* what;
    std::string_view line;
    std::string codes;  // the characters typed
    std::string error;  // or the error
  };
  // One blank after "type" separates and the second is text. C3 A9, E2 96 91 and CF 80 are three
  // characters and give three codes, 82, B0 and E3. The overlong C1 81 would decode to 0x41 and E0
  // 80 AF to 0x2F; F4 90 80 80 would be 0x110000. In the last row the whole but untypable
  // character comes before the cut C3, so its error wins. A hexadecimal escape takes in every
  // hexadecimal digit after it, so a new row must not put one straight behind.
  const Case cases[] = {
      {"ASCII, kept exactly", "type  a b ", " a b ", ""},
      {"PC characters", "type \xC3\xA9\xE2\x96\x91\xCF\x80", "\x82\xB0\xE3", ""},
      {"a character without a PC code", "type \xE2\x82\xAC", "", "line 1: a character the PC keyboard cannot type"},
      {"a lead byte cut by the end", "type a\xC3", "", "line 1: the text is not valid UTF-8"},
      {"three bytes cut by a letter", "type \xE2\x96z", "", "line 1: the text is not valid UTF-8"},
      {"a stray continuation byte", "type \x80", "", "line 1: the text is not valid UTF-8"},
      {"an overlong A", "type \xC1\x81", "", "line 1: the text is not valid UTF-8"},
      {"an overlong slash of three bytes", "type \xE0\x80\xAF", "", "line 1: the text is not valid UTF-8"},
      {"a surrogate", "type \xED\xA0\x80", "", "line 1: the text is not valid UTF-8"},
      {"beyond U+10FFFF", "type \xF4\x90\x80\x80", "", "line 1: the text is not valid UTF-8"},
      {"the first fault named", "type \xE2\x82\xAC\xC3", "", "line 1: a character the PC keyboard cannot type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptParse parse = ParseScript(c.line);
    EXPECT_EQ(parse.error, c.error);
    // An error must come with an empty command list, so there is no command whose keys could be
    // compared.
    if (!c.error.empty()) {
      EXPECT_TRUE(parse.commands.empty());
      continue;
    }
    // This has to end the test on failure, because commands[0] is read next.
    ASSERT_EQ(parse.commands.size(), 1u);
    std::string codes;
    for (const HostEvent& key : parse.commands[0].keys) {
      EXPECT_EQ(key.kind, HostEventKind::kKey);
      // Typed text carries the character code alone, unlike a named key such as Enter, which
      // brings its scan code 0x1C too.
      EXPECT_EQ(key.scanCode, 0);
      codes += static_cast<char>(key.character);
    }
    EXPECT_EQ(codes, c.codes);
  }
}

// Named keys give what the PC's keyboard gives: the control characters with
// their scan codes, the other keys their scan code alone.
TEST(SimScript, NamedKeysAreThePcKeys) {
  struct Case {
    const char* name;
    HostEventKind kind;
    std::uint8_t character;
    std::uint8_t scanCode;
  };
  // F1 to F10 have consecutive scan codes, so F10 is 0x3B + 9 = 0x44. A break and a modifier carry
  // neither code and are told apart by their kind.
  const Case cases[] = {
      {"Enter", HostEventKind::kKey, 13, 0x1C},    {"Esc", HostEventKind::kKey, 27, 0x01},
      {"Backspace", HostEventKind::kKey, 8, 0x0E}, {"Tab", HostEventKind::kKey, 9, 0x0F},
      {"Del", HostEventKind::kKey, 0, 0x53},       {"Ctrl+Left", HostEventKind::kKey, 0, 0x73},
      {"F1", HostEventKind::kKey, 0, 0x3B},        {"F10", HostEventKind::kKey, 0, 0x44},
      {"Ctrl+C", HostEventKind::kBreak, 0, 0},     {"Ctrl+Break", HostEventKind::kBreak, 0, 0},
      {"Shift", HostEventKind::kModifier, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostEvent event;
    ASSERT_TRUE(NamedKey(c.name, event));
    EXPECT_EQ(event.kind, c.kind);
    EXPECT_EQ(event.character, c.character);
    EXPECT_EQ(event.scanCode, c.scanCode);
  }
  // Names are matched with their case, and the function keys end at F10.
  for (const char* unknown : {"enter", "F11", "Ctrl+X", ""}) {
    HostEvent event;
    EXPECT_FALSE(NamedKey(unknown, event)) << unknown;
  }
}

// What the script's strap is told: a rate, intervals, a measurement to send
// as it stands, no contact, nothing; anything else refuses the line.
TEST(SimScript, HeartRateCommandsSetTheStrap) {
  struct Case {
    std::string_view line;
    StrapMode mode;
    std::uint16_t bpm;
    std::vector<std::uint16_t> intervals;
    bool valid;
  };
  const Case cases[] = {
      {"heart-rate 132", StrapMode::kRate, 132, {}, true},
      {"heart-rate 30", StrapMode::kRate, 30, {}, true},
      {"heart-rate 240", StrapMode::kRate, 240, {}, true},
      {"heart-rate rr 500 750", StrapMode::kIntervals, 0, {500, 750}, true},
      {"heart-rate no-contact", StrapMode::kNoContact, 0, {}, true},
      {"heart-rate off", StrapMode::kOff, 0, {}, true},
      {"heart-rate", StrapMode::kOff, 0, {}, false},
      {"heart-rate 29", StrapMode::kOff, 0, {}, false},
      {"heart-rate 241", StrapMode::kOff, 0, {}, false},
      {"heart-rate 12a", StrapMode::kOff, 0, {}, false},
      {"heart-rate rr", StrapMode::kOff, 0, {}, false},
      {"heart-rate rr 100", StrapMode::kOff, 0, {}, false},
      {"heart-rate rr 500 x", StrapMode::kOff, 0, {}, false},
      // Whatever a faulty strap may send: any 16-bit rate and intervals.
      {"heart-rate sends 65535", StrapMode::kSends, 65535, {}, true},
      {"heart-rate sends 70 0 0 0", StrapMode::kSends, 70, {0, 0, 0}, true},
      {"heart-rate sends 0 65535", StrapMode::kSends, 0, {65535}, true},
      {"heart-rate sends", StrapMode::kOff, 0, {}, false},
      {"heart-rate sends 65536", StrapMode::kOff, 0, {}, false},
      {"heart-rate sends 70 65536", StrapMode::kOff, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const ScriptParse parse = ParseScript(c.line);
    if (!c.valid) {
      EXPECT_NE(parse.error, "");
      continue;
    }
    ASSERT_EQ(parse.error, "");
    ASSERT_EQ(parse.commands.size(), 1u);
    EXPECT_EQ(parse.commands[0].kind, CommandKind::kHeartRate);
    EXPECT_EQ(parse.commands[0].strap.mode, c.mode);
    EXPECT_EQ(parse.commands[0].strap.beatsPerMinute, c.bpm);
    EXPECT_EQ(c.mode == StrapMode::kSends ? parse.commands[0].strap.rrIntervals : parse.commands[0].strap.intervalsMs,
              c.intervals);
  }
}

}  // namespace
}  // namespace vornak

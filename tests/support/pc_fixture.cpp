/*
 * Puts a PC together on a simulated host, with a script as its keyboard, and reads its screen back
 * as text.
 */
#include "support/pc_fixture.h"

#include <gtest/gtest.h>

#include "host/sim/internal/screen_dump.h"
#include "platform/graphics/pc_fonts.h"

namespace vornak::test {
namespace {

Font BlankFont(int height) {
  Font font;
  font.height = height;
  return font;
}

ScriptOptions Options(const std::string& script, std::ostringstream& output) {
  ScriptOptions options;
  ScriptParse parsed = ParseScript(script);
  EXPECT_EQ(parsed.error, "");
  options.script = std::move(parsed.commands);
  options.out = &output;
  return options;
}

}  // namespace

const Font& RealGraphicsFont() { return BuiltInPcFonts().graphics8x8; }
const Font& RealTextFont() { return BuiltInPcFonts().text8x16; }

// Members are built in the order the class declares them: the driver's options point into output_,
// and pc_ takes the driver, so that order must stay.
PcFixture::PcFixture(const std::string& script)
    : output_(std::make_unique<std::ostringstream>()),
      driver_(host_, Options(script, *output_)),
      pc_(std::make_unique<Pc>(driver_, BlankFont(8), BlankFont(16))) {
  // Shows the driver the initial screen before the test does anything.
  driver_.Present(pc_->video());
}

std::string PcFixture::Row(int row) const {
  // Rows count from 1, so row 1 is index 0.
  return TrimmedRow(ScreenRows(pc_->video())[static_cast<std::size_t>(row - 1)]);
}

}  // namespace vornak::test

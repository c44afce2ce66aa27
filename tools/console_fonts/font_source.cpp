#include "console_fonts/font_source.h"

#include <cstddef>
#include <cstdio>

namespace vornak {
namespace {

constexpr std::size_t kCodes = 256;

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// One `Font{height, {{...}}}` initializer, a glyph a line.
std::string FontInitializer(const Font& font) {
  const auto height = static_cast<std::size_t>(font.height);
  std::string out = "    Font{" + std::to_string(font.height) + ",\n         {{\n";
  for (std::size_t code = 0; code < kCodes; ++code) {
    out += "             ";
    for (std::size_t row = 0; row < height; ++row) out += Hex(font.rows[code * height + row], 2) + ", ";
    out += "// " + Hex(static_cast<unsigned>(code), 2) + "\n";
  }
  out += "         }}},\n";
  return out;
}

}  // namespace

std::string ConsoleFontsSource(const ConsoleFonts& fonts, const std::string& origin) {
  std::string out = "// Written at build time by tools/make_fonts from " + origin + "\n";
  out +=
      "// of Debian's console-data package: do not edit.\n"
      "#include \"platform/graphics/pc_fonts.h\"\n"
      "\n"
      "namespace vornak {\n"
      "namespace {\n"
      "\n"
      "constinit const PcFonts kConsoleFonts = {\n";
  out += FontInitializer(fonts.graphics8x8);
  out += FontInitializer(fonts.text8x16);
  out +=
      "};\n"
      "\n"
      "}  // namespace\n"
      "\n"
      "const PcFonts& BuiltInPcFonts() { return kConsoleFonts; }\n"
      "\n"
      "}  // namespace vornak\n";
  return out;
}

}  // namespace vornak

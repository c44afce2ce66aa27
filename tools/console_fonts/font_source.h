// The C++ source that compiles the PC's two fonts into the program: the
// definition of `BuiltInPcFonts` of src/platform/graphics/pc_fonts.h, with
// every glyph row the font uses as a number (the rows past a font's 256
// glyphs stay zero, as the reader leaves them).
#pragma once

#include <string>

#include "console_fonts/console_fonts.h"

namespace vornak {

// The whole source file; `origin` names the fonts' files in its first comment.
std::string ConsoleFontsSource(const ConsoleFonts& fonts, const std::string& origin);

}  // namespace vornak

/*
 * Hands out kConsoleFonts by reference, so callers share one object.
 */
#include "platform/graphics/pc_fonts.h"

#include "platform/graphics/internal/console_font_glyphs.h"

namespace vornak {

const PcFonts& BuiltInPcFonts() { return kConsoleFonts; }

}  // namespace vornak

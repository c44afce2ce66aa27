// The PC's two fonts as the program holds them. Their definition is a source
// file of the build folder, written at build time by tools/make_fonts from
// Debian's console fonts (see src/platform/graphics/CMakeLists.txt).
#pragma once

#include "platform/graphics/pc_fonts.h"

namespace vornak {

extern const PcFonts kConsoleFonts;

}  // namespace vornak

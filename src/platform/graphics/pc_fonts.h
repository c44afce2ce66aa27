// The two character generators of the emulated PC: the console fonts of
// Debian's console-data package, compiled into the program at build time
// (tools/make_fonts), so that nothing is read at start and no font can be
// missing.
#pragma once

#include "host/video_memory.h"

namespace vornak {

struct PcFonts {
  Font graphics8x8;  // text drawn into the pixels of the graphics mode
  Font text8x16;     // the text mode, as a window or a screenshot shows it
};

// Both fonts; the same object for the program's whole run. Defined in the
// source that tools/make_fonts writes into the build folder.
const PcFonts& BuiltInPcFonts();

}  // namespace vornak

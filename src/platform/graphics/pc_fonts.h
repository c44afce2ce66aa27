// The two character generators of the emulated PC, read at start from the
// console fonts of Debian's console-data package.
#pragma once

#include <optional>
#include <string>

#include "host/video_memory.h"

namespace vornak {

struct PcFonts {
  Font graphics8x8;  // text drawn into the pixels of the graphics mode
  Font text8x16;     // the text mode, as a window or a screenshot shows it
};

inline constexpr const char* kConsoleFontDirectory = "/usr/share/consolefonts";
inline constexpr const char* kGraphicsFontFile = "cp865-8x8.psf.gz";
inline constexpr const char* kTextFontFile = "default8x16.psf.gz";

// Loads both fonts from `directory`. On failure returns nothing and sets
// `error` to a message for the user that names the file and the package, e.g.
// "cannot read /usr/share/consolefonts/cp865-8x8.psf.gz (No such file or
// directory): install the Debian package console-data".
std::optional<PcFonts> LoadPcFonts(std::string& error, const std::string& directory = kConsoleFontDirectory);

}  // namespace vornak

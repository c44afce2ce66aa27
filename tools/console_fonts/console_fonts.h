// The two console fonts of Debian's console-data package that the PC's
// character generators are made from, read from their folder for the build
// tool that compiles them into the program (tools/make_fonts) and for the
// tests that check what it compiled.
#pragma once

#include <optional>
#include <string>

#include "host/video_memory.h"

namespace vornak {

struct ConsoleFonts {
  Font graphics8x8;  // text drawn into the pixels of the graphics mode
  Font text8x16;     // the text mode, as a window or a screenshot shows it
};

// The files in console-data's folder (/usr/share/consolefonts on Debian).
inline constexpr const char* kGraphicsFontFile = "cp865-8x8.psf.gz";
inline constexpr const char* kTextFontFile = "default8x16.psf.gz";

// Reads both fonts from `directory` and checks their heights. On failure
// returns nothing and sets `error` to a message that names the file and the
// package, e.g. "cannot read DIR/cp865-8x8.psf.gz (No such file or
// directory): install the Debian package console-data".
std::optional<ConsoleFonts> LoadConsoleFonts(const std::string& directory, std::string& error);

}  // namespace vornak

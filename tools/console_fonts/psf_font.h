// Reader for the Linux console's PSF bitmap fonts (PSF1 and PSF2), the source
// of the PC glyphs, which the build compiles into the program (the program
// itself reads no font). The reader only accepts fonts 8 pixels wide with 1 to 16
// rows per glyph, the shapes a `Font` can hold, and it places the glyphs in
// PC (code page 437) order: through the font's unicode table when it has one,
// by glyph index otherwise. Code 0 is always the blank glyph.
//
// The input may be anything (a damaged or hostile file): every malformed font
// gives an error text, and nothing is read outside the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/video_memory.h"

namespace vornak {

struct FontResult {
  std::optional<Font> font;  // set on success
  std::string error;         // why the font was refused; empty on success
};

// Files larger than this are refused before parsing: a console font of 512
// glyphs of 16 rows and a full unicode table stays far below it.
inline constexpr std::size_t kMaxPsfFileBytes = std::size_t{1} << 20;

// Parses the bytes of a PSF1 or PSF2 font (uncompressed).
FontResult ParsePsf(std::span<const std::uint8_t> bytes);

// Reads a PSF font file, gzip-compressed or plain, and parses it. Errors name
// the file, e.g. "cannot read FILE (No such file or directory)".
FontResult LoadPsfFile(const std::string& path);

}  // namespace vornak

// The screen as text, for the simulator's `screen`, `state` and `until`.
#pragma once

#include <array>
#include <string>

#include "host/cp437.h"
#include "host/video_memory.h"

namespace vornak {

// The 25 rows in UTF-8, each cell as its glyph's character (code 0 and a
// graphics cell without a character as a space), trailing spaces kept.
std::array<std::string, kTextRows> ScreenRows(const VideoMemory& video);

// A row as `screen` prints it: trailing spaces removed.
std::string TrimmedRow(const std::string& row);

// One line: "mode=text fg=7 bg=0 cursor=1,1 window=1-24".
std::string StateLine(const VideoMemory& video);

}  // namespace vornak

// The screen as text, for the simulator's `screen`, `state` and `until`,
// and the rower's status for `seat`.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "host/cp437.h"
#include "host/seat_status.h"
#include "host/video_memory.h"

namespace vornak {

// The 25 rows in UTF-8, each cell as its glyph's character (code 0 and a
// graphics cell without a character as a space), trailing spaces kept.
std::array<std::string, kTextRows> ScreenRows(const VideoMemory& video);

// A row as `screen` prints it: trailing spaces removed.
std::string TrimmedRow(const std::string& row);

// One line: "mode=text fg=7 bg=0 cursor=1,1 window=1-24".
std::string StateLine(const VideoMemory& video);

// One line of what the rower was told last: 'seat phase="STROKE" tension=5
// repetition=1 count=3', with a strap ' heart-rate=132' (or "--"); "seat
// none" before the program told any and after a workout.
std::string SeatLine(const std::optional<SeatStatus>& seat);

}  // namespace vornak

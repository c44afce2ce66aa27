// Where things stand on the course strip, in the pixels of its viewport (x
// from the screen's left edge, y from the strip's top row). DrawCourse draws
// the bars and puts the rower at the start; the workout moves the rower along
// the same row.
#pragma once

#include <cstdint>

namespace vornak::course_strip {

// The bars' left columns: they stand above the S and the F of the banner
// under the strip.
inline constexpr std::int16_t kStartBar = 42;
inline constexpr std::int16_t kFinishBar = 610;

// The row of the rower's top-left corner, wherever it stands (a real, as the
// blit takes it).
inline constexpr float kRowerTop = 4.0f;

}  // namespace vornak::course_strip

// The progress chart as a picture in the program's own look: the PC's
// 16 colours and 8x8 font on the blue of the home screen.
#pragma once

#include <vector>

#include "host/frame_render.h"
#include "host/video_memory.h"
#include "logbook/log_entry.h"

namespace vornak {

// Drawn on a 640 x 200 PC screen, then every pixel row doubled, so the
// 640 x 400 picture shows the screen at the 4:3 shape a monitor gave it.
inline constexpr int kChartPictureWidth = 640;
inline constexpr int kChartPictureHeight = 400;

// The newest workouts that fit (a few pixels each); `entries` is not empty.
// `font` is the PC's 8x8 font.
IndexedImage ChartPicture(const std::vector<LogEntry>& entries, const Font& font);

}  // namespace vornak

// The top of the workout screen: the course strip (a blue band with the
// start and finish bars, a dotted divider between repetitions and the rower
// at the start) between two banner lines, with text confined to rows 10 to
// 25 below it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc.h"
#include "storage/rower_image.h"

namespace vornak {

// The first call switches to the graphics mode; later calls redraw only the
// strip and the banners. The rower stands at the start on image B, the
// return picture, as it ends each stroke, on the row of course_strip.h. The
// program passes the bars of course_strip.h; the drive picture is not needed
// here.
void DrawCourse(Pc& pc, std::int16_t startBar, std::int16_t finishBar, std::int16_t repetitions,
                const RowerImage& imageB);

// Where the dividers between `repetitions` stand, in strip pixels.
std::vector<std::int16_t> DividerPositions(std::int16_t startBar, std::int16_t finishBar, std::int16_t repetitions);

}  // namespace vornak

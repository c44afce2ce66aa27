// One picture of the rower as the image blit draws it: 500 words holding an
// image block, laid out as platform/graphics/image_block.h gives it (a width
// word, a height word, then the pixel rows' plane rows), the words after the
// block unused. The picture file holds these words as numbers; the words are
// the PC's memory, low byte first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vornak {

inline constexpr std::size_t kRowerImageWords = 500;
inline constexpr std::size_t kRowerImageBytes = 2 * kRowerImageWords;

using RowerImage = std::array<std::int16_t, kRowerImageWords>;

}  // namespace vornak

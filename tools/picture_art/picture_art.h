// The rower pictures as editable text art, the source the picture maker
// turns into vornak20.pic. One character stands for one pixel; a legend gives
// each character the colour it shows on the course strip.
//
// The text, line by line (a CR before the LF is ignored):
//   # ...                  a comment
//   colour C N [words]     character C shows as colour N (0 to 15); C is any
//                          printable character but a space or #
//   image NAME             starts a picture; every line after it up to the
//                          next blank line or the end is one pixel row
//   (blank line)           ends a picture; otherwise skipped
// Every row of a picture has the same length, its width; the rows are its
// height. A picture must fit the course strip at every place the workout puts
// it: at most kArtMaxWidth x kArtMaxHeight.
//
// The strip is attribute 1 and the blit combines by exclusive-or, so the
// stored value of a pixel is its shown colour exclusive-or 1: colour 1 (the
// blue strip itself) is stored as 0 and leaves the strip untouched, white 15 is
// stored as 14. Colour 0 is stored as 1 and so becomes attribute 0, which shows
// the current background colour (it changes with every status panel), not
// black.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture_art/pixel_picture.h"

namespace vornak {

inline constexpr int kArtMaxWidth = 32;   // the rightmost place is x 608, the strip ends at 639
inline constexpr int kArtMaxHeight = 47;  // placed at y 4 in the 51 rows of the strip
inline constexpr std::uint8_t kStripAttribute = 1;

struct ArtPicture {
  std::string name;
  PixelPicture stored;  // the values stored in the block
};

struct PictureArt {
  std::vector<ArtPicture> pictures;  // in the order of the text
  std::string error;                 // "line N: what is wrong", or empty
};

PictureArt ParsePictureArt(std::string_view text);

// The picture named `name`, or nullptr.
const ArtPicture* FindPicture(const PictureArt& art, std::string_view name);

}  // namespace vornak

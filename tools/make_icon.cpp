// make_icon ART SIZE PNG: draws the program's icon, SIZE x SIZE pixels, from
// the rower pictures' text art (picture_art/picture_art.h): image A, the
// drive, on the blue of the course strip, in a tile with rounded corners. The
// PC's pixels are 2.4 times as high as they are wide, so the picture is
// stretched to the shape it has on the screen; 4 x 4 samples a pixel smooth
// the edges. At 16 and 24 pixels, where that picture would shrink to a
// smear, the icon is a picture of its own drawn pixel by pixel, as icon
// themes draw their small sizes: the same rower in the drive, simpler, in
// the same colours, on the same tile.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/pc_palette.h"
#include "picture_art/picture_art.h"

namespace {

constexpr double kPixelAspect = 2.4;    // a PC pixel's height over its width
constexpr double kPictureShare = 0.84;  // of the icon's side, for the picture's longer side
constexpr double kCornerShare = 0.18;   // the corners' radius, of the side
constexpr int kSamples = 4;             // a pixel's samples along each side
constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;

bool ReadText(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), {});
  return !file.bad();
}

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

// The part of the picture that shows more than the strip.
Box ShownPart(const vornak::PixelPicture& stored) {
  Box box{stored.width, stored.height, 0, 0};
  for (int y = 0; y < stored.height; ++y) {
    for (int x = 0; x < stored.width; ++x) {
      if (stored.At(x, y) == 0) continue;  // stored 0 shows the strip itself
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

// Whether the point (x, y), in pixels of an icon of side `size`, lies in the
// tile with rounded corners.
bool InTile(double x, double y, double size) {
  const double radius = kCornerShare * size;
  const double cx = std::clamp(x, radius, size - radius);
  const double cy = std::clamp(y, radius, size - radius);
  return std::hypot(x - cx, y - cy) <= radius;
}

// The small sizes, one character a pixel: "." lies outside the tile (fully
// transparent), every other letter is a PC colour (kPixelColours). Hair and
// face, the yellow vest, the arms pulled in, the oar's grey shaft from the
// hands to its green blade in the water, the legs pushed flat, shorts and
// shoes; the white gunwale, the yellow hull, the cyan water.
constexpr std::string_view kIcon16[] = {
    "..bbbbbbbbbbbb..",  //
    ".bbbbbbbbbHHHbb.",  //
    "bbbbbbbbbHHHHHbb",  //
    "bbbbbbbbbLKLLHbb",  //
    "bbbbbbbbbLLLLbbb",  //
    "bbbbbbbbbbYLLbbb",  //
    "bbbbbbbbYYYYYLbb",  //
    "bbbbbbbbYYYYbLbb",  //
    "bbbbbbbLLLLLLLbb",  //
    "bbbbbbGbYYYYbbbb",  //
    "bbKbbGbMMMMMbbbb",  //
    "bbKLGLLMMMMMbbbb",  //
    "WWWGWWWWWWWWWWWW",  //
    "YYGYYYYYYYYYYYYY",  //
    ".BBCCCCCCCCCCCC.",  //
    "..BCCCCCCCCCCC..",  //
};
constexpr std::string_view kIcon24[] = {
    "...bbbbbbbbbbbbbbbbbb...",  //
    "..bbbbbbbbbbbbbbbbbbbb..",  //
    ".bbbbbbbbbbbbbbbHHHHbbb.",  //
    "bbbbbbbbbbbbbbbHHHHHHbbb",  //
    "bbbbbbbbbbbbbbbLKLLLHbbb",  //
    "bbbbbbbbbbbbbbbLLLLLLbbb",  //
    "bbbbbbbbbbbbbbbbLLLLbbbb",  //
    "bbbbbbbbbbbbbbbYYLLbbbbb",  //
    "bbbbbbbbbbbbbbYYYYYYbbbb",  //
    "bbbbbbbbbbbbbYYYYYYYbbbb",  //
    "bbbbbbbbbbbbbYYYYYLLbbbb",  //
    "bbbbbbbbbbbbYYYYYYbLLbbb",  //
    "bbbbbbbbbbLLLYYYYYbbLbbb",  //
    "bbbbbbbbbGbbLLLLLLLLLbbb",  //
    "bbbbbbbbGbbbYYYYYYbbbbbb",  //
    "bbKKbbbGbbbMMMMMMbbbbbbb",  //
    "bbKKLLGLLLLMMMMMMbbbbbbb",  //
    "bbKKLGLLLLLMMMMMMbbbbbbb",  //
    "WWWWGWWWWWWWWWWWWWWWWWWW",  //
    "YYYGYYYYYYYYYYYYYYYYYYYY",  //
    "bYGYYYYYYYYYYYYYYYYYYYYb",  //
    "BBBBCCCbCCCCCbCCCCCbCCCC",  //
    ".BBBCCCCCCCCCCCCCCCCCCC.",  //
    "..BBCCCCCCCCCCCCCCCCCC..",  //
};

// The letters of the small sizes and their PC colours, as in the rower
// pictures' art, with "b" for the tile, the strip's blue.
struct PixelColour {
  char letter;
  std::uint8_t colour;
};
constexpr PixelColour kPixelColours[] = {{'b', vornak::kStripAttribute},
                                         {'W', 15},
                                         {'Y', 14},
                                         {'G', 7},
                                         {'K', 8},
                                         {'L', 12},
                                         {'H', 6},
                                         {'M', 13},
                                         {'B', 10},
                                         {'C', 11}};

// The picture of its own for an icon of side `size`; empty when that size is
// drawn from the rower pictures.
std::span<const std::string_view> PixelArtFor(int size) {
  if (size == 16) return kIcon16;
  if (size == 24) return kIcon24;
  return {};
}

// RGBA, row-major: the small size's own picture, its pixels as they are;
// empty, with `error`, for a row of another length or an unknown letter.
std::vector<std::uint8_t> DrawPixelArt(std::span<const std::string_view> rows, std::string& error) {
  const std::size_t size = rows.size();
  std::vector<std::uint8_t> rgba;
  rgba.reserve(size * size * 4);
  for (std::size_t y = 0; y < size; ++y) {
    if (rows[y].size() != size) {
      error = "row " + std::to_string(y + 1) + " of the " + std::to_string(size) + " px picture is not " +
              std::to_string(size) + " pixels long";
      return {};
    }
    for (const char letter : rows[y]) {
      if (letter == '.') {
        rgba.insert(rgba.end(), {0, 0, 0, 0});
        continue;
      }
      const auto* found = std::find_if(std::begin(kPixelColours), std::end(kPixelColours),
                                       [letter](const PixelColour& entry) { return entry.letter == letter; });
      if (found == std::end(kPixelColours)) {
        error = std::string("the ") + std::to_string(size) + " px picture has the unknown letter '" + letter + "'";
        return {};
      }
      const vornak::Rgb& colour = vornak::kPcPalette[found->colour];
      rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 255});
    }
  }
  return rgba;
}

// RGBA, row-major.
std::vector<std::uint8_t> DrawIcon(const vornak::PixelPicture& stored, int size) {
  const Box part = ShownPart(stored);
  const double width = part.right - part.left;
  const double height = (part.bottom - part.top) * kPixelAspect;
  const double scale = kPictureShare * size / std::max(width, height);  // icon pixels a picture pixel wide
  const double left = (size - width * scale) / 2;
  const double top = (size - height * scale) / 2;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      std::array<double, 3> sum{};
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = px + (sx + 0.5) / kSamples;
          const double y = py + (sy + 0.5) / kSamples;
          if (!InTile(x, y, size)) continue;
          const int column = static_cast<int>(std::floor((x - left) / scale)) + part.left;
          const int row = static_cast<int>(std::floor((y - top) / (scale * kPixelAspect))) + part.top;
          const bool onPicture = column >= part.left && column < part.right && row >= part.top && row < part.bottom;
          const std::uint8_t shown = onPicture
                                         ? static_cast<std::uint8_t>(stored.At(column, row) ^ vornak::kStripAttribute)
                                         : vornak::kStripAttribute;
          const vornak::Rgb& colour = vornak::kPcPalette[shown];
          sum[0] += colour.r, sum[1] += colour.g, sum[2] += colour.b;
          ++covered;
        }
      }
      std::uint8_t* pixel =
          &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px)) * 4];
      for (std::size_t i = 0; i < 3 && covered > 0; ++i) {
        pixel[i] = static_cast<std::uint8_t>(std::lround(sum[i] / covered));
      }
      pixel[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_icon ART SIZE PNG\n";
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < kMinSize || size > kMaxSize) {
    std::cerr << "make_icon: the size must lie in " << kMinSize << " to " << kMaxSize << "\n";
    return 2;
  }
  std::string text;
  if (!ReadText(argv[1], text)) {
    std::cerr << "make_icon: cannot read " << argv[1] << "\n";
    return 1;
  }
  const vornak::PictureArt art = vornak::ParsePictureArt(text);
  const vornak::ArtPicture* picture = art.error.empty() ? vornak::FindPicture(art, "A") : nullptr;
  if (picture == nullptr || ShownPart(picture->stored).right == 0) {
    std::cerr << argv[1] << ": " << (art.error.empty() ? "no image A to draw" : art.error) << "\n";
    return 1;
  }
  std::vector<std::uint8_t> rgba;
  if (const std::span<const std::string_view> pixelArt = PixelArtFor(size); !pixelArt.empty()) {
    std::string error;
    rgba = DrawPixelArt(pixelArt, error);
    if (rgba.empty()) {
      std::cerr << "make_icon: " << error << "\n";
      return 1;
    }
  } else {
    rgba = DrawIcon(picture->stored, size);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, argv[3], 0, rgba.data(), 0, nullptr) == 0) {
    std::cerr << "make_icon: cannot write " << argv[3] << " (" << image.message << ")\n";
    return 1;
  }
  return 0;
}

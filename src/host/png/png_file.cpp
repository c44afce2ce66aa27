// Uses libpng's simplified API: it keeps libpng's setjmp/longjmp error
// handling inside the library and reports failures as a message, so no jump
// ever crosses this C++ code.
#include "host/png/png_file.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/pc_palette.h"

namespace vornak {
namespace {

// Bigger than any screenshot by far; guards the reader against a damaged
// header that asks for gigabytes.
constexpr png_uint_32 kMaxReadDimension = 8192;

// Lays the palette out as r, g, b bytes, the order PNG_FORMAT_RGB_COLORMAP asks for; colour 6, for
// example, starts at byte 18.
std::array<std::uint8_t, 3 * 16> PaletteBytes() {
  std::array<std::uint8_t, 3 * 16> bytes{};
  for (std::size_t i = 0; i < kPcPalette.size(); ++i) {
    bytes[3 * i] = kPcPalette[i].r;
    bytes[3 * i + 1] = kPcPalette[i].g;
    bytes[3 * i + 2] = kPcPalette[i].b;
  }
  return bytes;
}

// Returns an empty string when the image can be encoded, otherwise the reason. The sizes are
// tested for being positive first, so the casts to size_t below cannot turn a negative number into
// a huge one.
std::string ImageProblem(const IndexedImage& image) {
  if (image.width <= 0 || image.height <= 0) return "the image is empty";
  // libpng gets only a pointer to the pixels and reads width x height bytes from it, so a shorter
  // vector would be read past its end.
  if (image.colours.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return "the image has " + std::to_string(image.colours.size()) + " pixels for " + std::to_string(image.width) +
           " x " + std::to_string(image.height);
  }
  for (const std::uint8_t colour : image.colours) {
    if (colour > 15) return "colour number " + std::to_string(colour) + " is outside 0 to 15";
  }
  return {};
}

// Compares squared distances in RGB, with -1 meaning that no colour has been tried yet. Only a
// strictly smaller distance replaces the best, so the lower colour number wins a tie. `rgb` must
// point to three readable bytes.
std::uint8_t NearestPaletteColour(const std::uint8_t* rgb) {
  int best = 0;
  int bestDistance = -1;
  for (std::size_t i = 0; i < kPcPalette.size(); ++i) {
    const int dr = rgb[0] - kPcPalette[i].r;
    const int dg = rgb[1] - kPcPalette[i].g;
    const int db = rgb[2] - kPcPalette[i].b;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

bool EncodePng(const IndexedImage& image, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (std::string problem = ImageProblem(image); !problem.empty()) {
    error = problem;
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(kPcPalette.size());
  const std::array<std::uint8_t, 3 * 16> palette = PaletteBytes();
  // The first call tells the size, the second writes.
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size. The row stride is the width, as each pixel
  // is one byte.
  bool written = png_image_write_to_memory(&png, nullptr, &size, 0, image.colours.data(), image.width,
                                           palette.data()) != 0;
  if (written) {
    bytes.resize(size);
    written = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.colours.data(), image.width,
                                        palette.data()) != 0;
    // The second call sets `size` to the bytes it really wrote, so the buffer is cut to that.
    bytes.resize(size);
  }
  if (!written) error = png.message;
  png_image_free(&png);
  return written;
}

// Encodes the whole picture in memory before opening the file, so an image that EncodePng refuses
// leaves an existing file as it was.
bool WritePng(const std::string& path, const IndexedImage& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(image, bytes, error)) {
    error = "cannot write " + path + " (" + error + ")";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Tested after close, since buffered bytes may fail only when they are flushed; a failed open
  // ends up here too.
  if (!file) {
    error = "cannot write " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, IndexedImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = "cannot read " + path + " (" + png.message + ")";
    png_image_free(&png);
    return false;
  }
  // Tested once the header is known and before the pixel buffer is allocated; at the limit that
  // buffer takes 8192 x 8192 x 3 = 201,326,592 bytes.
  if (png.width > kMaxReadDimension || png.height > kMaxReadDimension) {
    error = "cannot read " + path + " (" + std::to_string(png.width) + " x " + std::to_string(png.height) +
            " pixels is too large)";
    png_image_free(&png);
    return false;
  }
  // Makes libpng convert whatever the file holds to three bytes a pixel. PNG_IMAGE_SIZE depends on
  // the format, so this must come before the buffer is sized.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png), 0);  // zero: alpha composes over black
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    error = "cannot read " + path + " (" + png.message + ")";
    png_image_free(&png);
    return false;
  }
  // The caller's image is changed only from here on, so a file that cannot be read leaves it
  // untouched.
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.colours.resize(static_cast<std::size_t>(png.width) * png.height);
  for (std::size_t i = 0; i < image.colours.size(); ++i) image.colours[i] = NearestPaletteColour(&rgb[3 * i]);
  png_image_free(&png);
  return true;
}

}  // namespace vornak

// Pictures of PC colour numbers as PNG: the logbook encodes its chart (and
// writes it through the file system seam), the simulator's `shot` writes
// screenshots; golden tests and the window test read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/frame_render.h"

namespace vornak {

// `image` as the bytes of a paletted PNG whose palette is kPcPalette, so the
// pixel values of the file are the PC colour numbers. Every colour must lie
// in 0 to 15. On failure sets `error` (the reason) and returns false.
bool EncodePng(const IndexedImage& image, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes `image` as EncodePng makes it into the file `path`, created or
// overwritten. On failure sets `error` ("cannot write FILE (reason)") and
// returns false.
bool WritePng(const std::string& path, const IndexedImage& image, std::string& error);

// Reads a PNG of any common kind (paletted, grey, RGB, with or without alpha,
// 8 or 16 bits) and maps every pixel to the nearest colour of kPcPalette;
// alpha is dropped over black. On failure sets `error` ("cannot read FILE
// (reason)") and returns false.
bool ReadPng(const std::string& path, IndexedImage& image, std::string& error);

}  // namespace vornak

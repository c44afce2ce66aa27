// The PNG calls of a build without libpng (the web build): each one fails
// and says why, so that the simulator's `shot` gives a clear error there.
#include "host/png/png_file.h"

namespace vornak {
namespace {

constexpr const char* kNoPng = "this build of the program writes and reads no PNG pictures";

}  // namespace

bool EncodePng(const IndexedImage&, std::vector<std::uint8_t>&, std::string& error) {
  error = kNoPng;
  return false;
}

bool WritePng(const std::string& path, const IndexedImage&, std::string& error) {
  error = "cannot write " + path + " (" + kNoPng + ")";
  return false;
}

bool ReadPng(const std::string& path, IndexedImage&, std::string& error) {
  error = "cannot read " + path + " (" + kNoPng + ")";
  return false;
}

}  // namespace vornak

// make_pictures ART PIC: turns the rower pictures' text art (images A and B,
// see picture_art/picture_art.h) into the image file the program reads: the 500
// words of image A, then the 500 of image B, one signed decimal number a
// line, each line ended by CR LF (a file with LF alone would run its lines
// together when read).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "picture_art/picture_art.h"
#include "picture_art/pixel_picture.h"
#include "storage/rower_image.h"

namespace {

bool ReadText(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), {});
  return !file.bad();
}

void AppendWords(const vornak::RowerImage& image, std::string& out) {
  for (const std::int16_t word : image) out += std::to_string(word) + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_pictures ART PIC\n";
    return 2;
  }
  std::string text;
  if (!ReadText(argv[1], text)) {
    std::cerr << "make_pictures: cannot read " << argv[1] << "\n";
    return 1;
  }
  const vornak::PictureArt art = vornak::ParsePictureArt(text);
  if (!art.error.empty()) {
    std::cerr << argv[1] << ": " << art.error << "\n";
    return 1;
  }
  std::string out;
  for (const char* name : {"A", "B"}) {
    const vornak::ArtPicture* picture = vornak::FindPicture(art, name);
    if (picture == nullptr) {
      std::cerr << argv[1] << ": no image " << name << "\n";
      return 1;
    }
    AppendWords(vornak::EncodeImageBlock(picture->stored), out);
  }
  // Written beside and renamed, so that a failed run leaves no half file.
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file.flush()) {
      std::cerr << "make_pictures: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << "make_pictures: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}

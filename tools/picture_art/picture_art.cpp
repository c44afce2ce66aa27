/*
 * Reads the text art in one pass, line by line, and turns its rows into stored pixel values. Parse
 * cuts the text into lines, and ParseLine sends each to the legend, to a new picture or to the
 * open picture's rows, with in_picture_ deciding which. The legend in colours_ holds for the whole
 * text, so a character's colour line must come before the first row that uses it. The first error
 * ends the pass; callers must look at error before the pictures, since a half-read one may remain
 * in the list.
 */
#include "picture_art/picture_art.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace vornak {
namespace {

constexpr int kNoColour = -1;

bool IsBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

std::string_view FirstWord(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  return line.substr(0, line.find(' '));
}

// The words of `line`, split at spaces.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (true) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return words;
}

class ArtParser {
 public:
  PictureArt Parse(std::string_view text) {
    colours_.fill(kNoColour);
    while (!text.empty() && art_.error.empty()) {
      // Without a last LF, find gives npos and min takes the rest of the text; the second min then
      // keeps remove_prefix from going one past the end.
      const std::size_t end = std::min(text.find('\n'), text.size());
      std::string_view line = text.substr(0, end);
      text.remove_prefix(std::min(end + 1, text.size()));
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++line_number_;
      ParseLine(line);
    }
    if (art_.error.empty()) EndPicture();
    return art_;
  }

 private:
  void ParseLine(std::string_view line) {
    // Tested before in_picture_, so a # line inside a picture is skipped and isn't counted as a
    // row; hence AddColour refuses # as a character.
    if (!line.empty() && line.front() == '#') return;
    if (IsBlank(line)) return EndPicture();
    if (in_picture_) return AddRow(line);
    const std::string_view keyword = FirstWord(line);
    if (keyword == "colour") return AddColour(Words(line));
    if (keyword == "image") return StartPicture(Words(line));
    Error("expected colour, image or a comment");
  }

  void AddColour(const std::vector<std::string_view>& words) {
    if (words.size() < 3 || words[1].size() != 1) return Error("expected colour C N");
    const auto character = static_cast<unsigned char>(words[1][0]);
    if (character == '#' || character < 33 || character > 126) return Error("the character must be printable, not #");
    int colour = 0;
    // from_chars stops at the first character that doesn't fit the number: for "12x" it gives 12
    // with end at the x, so only the test of end refuses it.
    const auto [end, failure] = std::from_chars(words[2].data(), words[2].data() + words[2].size(), colour);
    if (failure != std::errc() || end != words[2].data() + words[2].size() || colour < 0 || colour > 15) {
      return Error("the colour must be 0 to 15");
    }
    if (colours_[character] != kNoColour) return Error(std::string("colour ") + words[1][0] + " given twice");
    colours_[character] = colour;
  }

  void StartPicture(const std::vector<std::string_view>& words) {
    if (words.size() != 2) return Error("expected image NAME");
    if (FindPicture(art_, words[1]) != nullptr) return Error("image " + std::string(words[1]) + " given twice");
    art_.pictures.push_back(ArtPicture{std::string(words[1]), {}});
    in_picture_ = true;
  }

  void AddRow(std::string_view row) {
    PixelPicture& picture = art_.pictures.back().stored;
    if (picture.height == 0) {
      picture.width = static_cast<int>(row.size());
      if (picture.width > kArtMaxWidth) return Error("wider than " + std::to_string(kArtMaxWidth) + " pixels");
    } else if (static_cast<int>(row.size()) != picture.width) {
      return Error("the row is " + std::to_string(row.size()) + " pixels, the rows above " +
                   std::to_string(picture.width));
    }
    // The 48th row raises height to 48 and fails here, before its pixels are stored.
    if (++picture.height > kArtMaxHeight) return Error("higher than " + std::to_string(kArtMaxHeight) + " rows");
    for (const char c : row) {
      const int colour = colours_[static_cast<unsigned char>(c)];
      if (colour == kNoColour) return Error(std::string("no colour for '") + c + "'");
      picture.values.push_back(static_cast<std::uint8_t>(colour ^ kStripAttribute));
    }
  }

  void EndPicture() {
    if (!in_picture_) return;
    in_picture_ = false;
    if (art_.pictures.back().stored.height == 0) Error("image " + art_.pictures.back().name + " has no rows");
  }

  void Error(const std::string& what) {
    if (art_.error.empty()) art_.error = "line " + std::to_string(line_number_) + ": " + what;
  }

  PictureArt art_;
  std::array<int, 256> colours_{};
  bool in_picture_ = false;
  int line_number_ = 0;
};

}  // namespace

// A new parser for each call, since Parse clears only the legend, not the pictures, the error or
// the line count.
PictureArt ParsePictureArt(std::string_view text) { return ArtParser().Parse(text); }

// The pointer leads into art.pictures, so it holds only while art lives and its list doesn't
// change.
const ArtPicture* FindPicture(const PictureArt& art, std::string_view name) {
  for (const ArtPicture& picture : art.pictures) {
    if (picture.name == name) return &picture;
  }
  return nullptr;
}

}  // namespace vornak

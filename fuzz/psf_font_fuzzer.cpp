// The PSF font reader on arbitrary bytes, as ParsePsf and, through a file,
// as LoadPsfFile: a font is either refused with a reason or has 1 to 16 rows
// per glyph, a blank code 0 and nothing beyond its 256 glyphs; a font without
// a unicode table holds the file's glyphs in index order.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console_fonts/psf_font.h"
#include "fuzz_check.h"

namespace vornak::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kCodes = 256;

// The file's glyph rows in index order when the font has no unicode table,
// as the two PSF headers describe them; nothing when it has one or the header
// is not one of the two.
std::optional<std::pair<std::size_t, std::size_t>> TablelessGlyphs(Bytes bytes, std::size_t height) {
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    if ((bytes[2] & 0x06) != 0) return std::nullopt;
    return std::pair<std::size_t, std::size_t>{4, (bytes[2] & 0x01) != 0 ? 512 : 256};
  }
  if (bytes.size() >= 32 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86) {
    auto le32 = [&](std::size_t at) {
      return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
             static_cast<std::size_t>(bytes[at + 3]) << 24;
    };
    if ((le32(12) & 1) != 0) return std::nullopt;
    FUZZ_REQUIRE(le32(24) == height);
    return std::pair<std::size_t, std::size_t>{le32(8), le32(16)};
  }
  return std::nullopt;
}

void CheckFont(Bytes bytes, const FontResult& result) {
  FUZZ_REQUIRE(result.font.has_value() == result.error.empty());
  if (!result.font) return;
  const Font& font = *result.font;
  FUZZ_REQUIRE(font.height >= 1 && font.height <= 16);
  const auto height = static_cast<std::size_t>(font.height);
  const auto beyond = font.rows.begin() + static_cast<std::ptrdiff_t>(kCodes * height);
  FUZZ_REQUIRE(std::all_of(beyond, font.rows.end(), [](std::uint8_t row) { return row == 0; }));
  FUZZ_REQUIRE(std::all_of(font.Glyph(0), font.Glyph(0) + height, [](std::uint8_t row) { return row == 0; }));

  const auto glyphs = TablelessGlyphs(bytes, height);
  if (!glyphs) return;
  const auto [offset, count] = *glyphs;
  for (std::size_t code = 1; code < kCodes; ++code) {
    const std::uint8_t* glyph = font.Glyph(static_cast<std::uint8_t>(code));
    if (code < count) {
      FUZZ_REQUIRE(offset + (code + 1) * height <= bytes.size());
      FUZZ_REQUIRE(
          std::equal(glyph, glyph + height, bytes.begin() + static_cast<std::ptrdiff_t>(offset + code * height)));
    } else {
      FUZZ_REQUIRE(std::all_of(glyph, glyph + height, [](std::uint8_t row) { return row == 0; }));
    }
  }
}

// A private file that holds the input for LoadPsfFile; removed at the end.
class FontFile {
 public:
  FontFile() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vornak-psf-fuzz-XXXXXX";
    const int fd = mkstemp(path_.data());
    FUZZ_REQUIRE(fd >= 0);
    close(fd);
  }
  ~FontFile() { unlink(path_.c_str()); }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  const std::string& Hold(Bytes bytes) const {
    const int fd = open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    FUZZ_REQUIRE(fd >= 0);
    FUZZ_REQUIRE(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    FUZZ_REQUIRE(close(fd) == 0);
    return path_;
  }

 private:
  std::string path_;
};

bool SameFont(const FontResult& a, const FontResult& b) {
  if (a.font.has_value() != b.font.has_value()) return false;
  if (!a.font) return true;
  return a.font->height == b.font->height && a.font->rows == b.font->rows;
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornak;
  using namespace vornak::fuzz;
  const Bytes bytes(data, size);
  const FontResult parsed = ParsePsf(bytes);
  CheckFont(bytes, parsed);

  static const FontFile file;
  const FontResult loaded = LoadPsfFile(file.Hold(bytes));
  FUZZ_REQUIRE(loaded.font.has_value() == loaded.error.empty());
  if (loaded.font) FUZZ_REQUIRE(loaded.font->height >= 1 && loaded.font->height <= 16);
  // A plain file is read as it stands (a gzip one is inflated first).
  const bool gzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
  if (!gzip) FUZZ_REQUIRE(SameFont(loaded, parsed));
  return 0;
}

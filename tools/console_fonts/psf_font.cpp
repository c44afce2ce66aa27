/*
 * Turns a PSF1 or PSF2 font, plain or gzip-compressed, into a Font whose glyphs stand in PC code
 * order. The bytes are read whole, the magic picks a header reader, and that reader yields one
 * common layout for both formats. If the layout has a unicode table, its entries are offered to a
 * placement, which then tells the copying step which glyph each code shows. The header checks must
 * come first: the later steps index the bytes relying on the glyph block having been found to fit.
 * Each step that can fail fills an error text, which the entry points return in place of a font.
 */
#include "console_fonts/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "host/cp437.h"
#include "host/utf8.h"

namespace vornak {
namespace {

constexpr std::size_t kCodes = 256;
// Also keeps the size arithmetic small: a height is checked against it before any product is
// formed.
constexpr std::size_t kMaxGlyphRows = 16;

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;  // implies a table
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;  // ends one glyph's entry
constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;

constexpr std::array<std::uint8_t, 4> kPsf2Magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf2HeaderBytes = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
// Like its PSF1 counterpart, it opens the sequences of an entry, which run on until that glyph's
// separator.
constexpr std::uint8_t kPsf2StartSequence = 0xFE;

// Where the glyphs lie in the file and how the unicode table is coded.
struct PsfLayout {
  std::size_t glyphCount = 0;
  std::size_t height = 0;
  std::size_t glyphOffset = 0;  // glyph g starts at glyphOffset + g * height
  bool hasTable = false;
  bool utf8Table = false;  // PSF2: UTF-8; PSF1: 16-bit little-endian values
};

using Bytes = std::span<const std::uint8_t>;

// The caller must make sure that four bytes exist at `offset`, as the span does not check. Each
// byte is widened before its shift, so a high byte of 0x80 or more cannot overflow an int. The
// bytes 20 00 00 00 give 32.
std::uint32_t ReadLe32(Bytes bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

std::string HeightError(std::uint64_t height) {
  return "glyph height " + std::to_string(height) + " is outside 1 to " + std::to_string(kMaxGlyphRows);
}

// Checks that the glyph block fits in the file; sizes are at most 2^32 x 16,
// so the 64-bit products cannot overflow.
bool GlyphsFit(Bytes bytes, const PsfLayout& layout, std::string& error) {
  // A PSF1 font of 512 glyphs with 16 rows ends at 4 + 512 * 16 = 8196. A block that ends exactly
  // at the end of the file fits.
  const std::uint64_t end =
      static_cast<std::uint64_t>(layout.glyphOffset) + static_cast<std::uint64_t>(layout.glyphCount) * layout.height;
  if (end <= bytes.size()) return true;
  error = "truncated glyph data (" + std::to_string(layout.glyphCount) + " glyphs of " + std::to_string(layout.height) +
          " bytes need " + std::to_string(end) + " bytes, the font has " + std::to_string(bytes.size()) + ")";
  return false;
}

// Relies on ParsePsf having seen at least four bytes; the mode and height are the last two of
// them.
std::optional<PsfLayout> ReadPsf1Header(Bytes bytes, std::string& error) {
  const std::uint8_t mode = bytes[2];
  const std::uint8_t height = bytes[3];
  if (height == 0 || height > kMaxGlyphRows) {
    error = HeightError(height);
    return std::nullopt;
  }
  PsfLayout layout;
  layout.glyphCount = (mode & kPsf1Mode512) != 0 ? 512 : 256;
  layout.height = height;
  layout.glyphOffset = kPsf1HeaderBytes;
  layout.hasTable = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
  layout.utf8Table = false;
  if (!GlyphsFit(bytes, layout, error)) return std::nullopt;
  return layout;
}

std::optional<PsfLayout> ReadPsf2Header(Bytes bytes, std::string& error) {
  // ParsePsf has compared only the four magic bytes, so this must come before the field reads,
  // which reach up to byte 31.
  if (bytes.size() < kPsf2HeaderBytes) {
    error = "truncated PSF2 header";
    return std::nullopt;
  }
  const std::uint32_t headerBytes = ReadLe32(bytes, 8);
  const std::uint32_t flags = ReadLe32(bytes, 12);
  const std::uint32_t glyphCount = ReadLe32(bytes, 16);
  const std::uint32_t glyphBytes = ReadLe32(bytes, 20);
  const std::uint32_t height = ReadLe32(bytes, 24);
  const std::uint32_t width = ReadLe32(bytes, 28);
  // The header may be longer than 32 bytes, and the glyphs start where it says it ends. A smaller
  // value would put them inside the fields just read, a larger one past the data.
  if (headerBytes < kPsf2HeaderBytes || headerBytes > bytes.size()) {
    error = "header size " + std::to_string(headerBytes) + " does not fit the font";
    return std::nullopt;
  }
  if (width != 8) {
    error = "glyph width " + std::to_string(width) + " is not 8";
    return std::nullopt;
  }
  if (height == 0 || height > kMaxGlyphRows) {
    error = HeightError(height);
    return std::nullopt;
  }
  // At a width of 8 a row is one byte, so a glyph has as many bytes as rows. The later steps rely
  // on this and use the height as the glyph's size.
  if (glyphBytes != height) {
    error = "glyph size " + std::to_string(glyphBytes) + " bytes does not match " + std::to_string(height) + " rows";
    return std::nullopt;
  }
  if (glyphCount == 0) {
    error = "the font has no glyphs";
    return std::nullopt;
  }
  PsfLayout layout;
  layout.glyphCount = glyphCount;
  layout.height = height;
  layout.glyphOffset = headerBytes;
  layout.hasTable = (flags & kPsf2HasTable) != 0;
  layout.utf8Table = true;
  if (!GlyphsFit(bytes, layout, error)) return std::nullopt;
  return layout;
}

// The characters of codes 1 to 255, sorted, for looking up table entries.
using CodeOfCharacter = std::array<std::pair<char32_t, std::uint8_t>, kCodes - 1>;

// Built on the first call and shared afterwards. The pairs are sorted by character, as the binary
// search in Placement::Offer requires. Code 0 is left out, so no table entry can give it a glyph.
const CodeOfCharacter& CharacterCodes() {
  static const CodeOfCharacter table = [] {
    CodeOfCharacter codes{};
    for (std::size_t code = 1; code < kCodes; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      codes[code - 1] = {Cp437ToUnicode(byte), byte};
    }
    std::sort(codes.begin(), codes.end());
    return codes;
  }();
  return table;
}

// Which glyph shows each PC code: filled from the unicode table, the first
// glyph that lists a code's character wins.
class Placement {
 public:
  // Zero is a valid glyph index, so the empty places need a mark of their own.
  Placement() { glyphOf_.fill(kUnplaced); }

  // Called once for each single character of a glyph's entry, in glyph order. Characters outside
  // the PC set are ignored without an error, since a console font may list many of them.
  void Offer(char32_t character, std::size_t glyph) {
    const CodeOfCharacter& codes = CharacterCodes();
    // Pairs compare by character first and code second. The code 0 sorts before every stored code,
    // so the search lands on the first pair with this character, if there is one.
    const auto it = std::lower_bound(codes.begin(), codes.end(), std::pair<char32_t, std::uint8_t>{character, 0});
    if (it == codes.end() || it->first != character) return;
    // Glyphs are offered in rising order, so keeping the earlier one lets the lowest glyph index
    // win.
    if (glyphOf_[it->second] == kUnplaced) glyphOf_[it->second] = glyph;
  }

  // The glyph for `code`: the placed one, else the glyph of the same index.
  std::size_t GlyphOf(std::size_t code) const { return glyphOf_[code] == kUnplaced ? code : glyphOf_[code]; }

 private:
  static constexpr std::size_t kUnplaced = static_cast<std::size_t>(-1);
  std::array<std::size_t, kCodes> glyphOf_{};
};

// Reads one entry per glyph, each ended by a separator; an entry may be empty. Bytes after the
// last glyph's entry are not looked at.
bool ReadPsf1Table(Bytes table, std::size_t glyphCount, Placement& placement, std::string& error) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      // `at` never passes the table's size, so the subtraction cannot wrap. A single byte left
      // over counts as truncated too.
      if (table.size() - at < 2) {
        error = "truncated unicode table";
        return false;
      }
      // Low byte first: 41 00 gives 0x0041, the letter A.
      const auto value = static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
      at += 2;
      if (value == kPsf1Separator) break;
      // Stays set until the separator, so neither the start mark nor the values of the sequences
      // after it are offered as single characters.
      if (value == kPsf1StartSequence) inSequences = true;
      if (!inSequences) placement.Offer(value, glyph);
    }
  }
  return true;
}

bool ReadPsf2Table(Bytes table, std::size_t glyphCount, Placement& placement, std::string& error) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at >= table.size()) {
        error = "truncated unicode table";
        return false;
      }
      const std::uint8_t byte = table[at];
      // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so both marks can be told from text
      // before decoding. Passed to the decoder, they would be refused as bad UTF-8.
      if (byte == kPsf2Separator) {
        ++at;
        break;
      }
      if (byte == kPsf2StartSequence) inSequences = true;
      if (inSequences) {
        ++at;  // sequences of combining characters: never a single PC glyph
        continue;
      }
      // Strict (host/utf8.h): a font that holds an overlong form, a
      // surrogate or a cut sequence is damaged, and no glyph is guessed.
      const Utf8Step step = DecodeUtf8(table.subspan(at));
      if (!step.valid) {
        error = "bad UTF-8 in the unicode table";
        return false;
      }
      at += step.length;
      placement.Offer(step.character, glyph);
    }
  }
  return true;
}

// Rows are packed by the font's own height: with 8 rows, code 65 starts at row 65 * 8 = 520. Code
// 0 is skipped and keeps the rows a new Font starts with.
Font CopyGlyphs(Bytes bytes, const PsfLayout& layout, const Placement& placement) {
  Font font;
  font.height = static_cast<int>(layout.height);
  for (std::size_t code = 1; code < kCodes; ++code) {
    const std::size_t glyph = placement.GlyphOf(code);
    // Only the fallback to the code's own index can reach this: in a font of 128 glyphs, an
    // unplaced code 200 has no glyph. Without the test the span below would start past the glyph
    // block.
    if (glyph >= layout.glyphCount) continue;  // a font of fewer glyphs: blank
    const auto source = bytes.subspan(layout.glyphOffset + glyph * layout.height, layout.height);
    std::copy(source.begin(), source.end(), font.rows.begin() + static_cast<std::ptrdiff_t>(code * layout.height));
  }
  return font;
}

FontResult Failure(std::string error) { return FontResult{std::nullopt, std::move(error)}; }

// zlib's state after a failed read, as a reason for the user.
std::string ZlibReadError(gzFile file, int readErrno) {
  int code = Z_OK;
  gzerror(file, &code);
  switch (code) {
    case Z_ERRNO:
      return std::strerror(readErrno);
    case Z_MEM_ERROR:
      return "out of memory";
    case Z_BUF_ERROR:  // a compressed stream cut short reads as an early end
      return "compressed data ends early";
    default:
      return "damaged compressed data";
  }
}

// Reads to the end of `file`, at most kMaxPsfFileBytes.
bool ReadToEnd(gzFile file, std::vector<std::uint8_t>& bytes, std::string& error) {
  constexpr std::size_t kChunk = 64 * 1024;
  bytes.clear();
  for (;;) {
    const std::size_t old = bytes.size();
    // Room is made for a full chunk, then cut back to what arrived, so the size is always the
    // number of bytes read so far.
    bytes.resize(old + kChunk);
    errno = 0;
    const int got = gzread(file, bytes.data() + old, static_cast<unsigned>(kChunk));
    if (got < 0) {
      error = ZlibReadError(file, errno);
      return false;
    }
    bytes.resize(old + static_cast<std::size_t>(got));
    // Tested after every chunk and on the decompressed size, so a small file that expands
    // enormously is stopped at most one chunk past the limit. Exactly kMaxPsfFileBytes bytes are
    // still accepted.
    if (bytes.size() > kMaxPsfFileBytes) {
      error = "larger than " + std::to_string(kMaxPsfFileBytes) + " bytes";
      return false;
    }
    if (got == 0) break;
  }
  // gzread reports a cut compressed stream as a plain end; zlib keeps a note.
  int code = Z_OK;
  gzerror(file, &code);
  if (code != Z_OK) {
    error = ZlibReadError(file, 0);
    return false;
  }
  return true;
}

// Reads a whole file through zlib, which passes plain files through as they
// are.
bool ReadPossiblyGzipped(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  // gzopen can fail for lack of memory without setting errno. Clearing it first keeps an older
  // error from being reported as the reason.
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = errno != 0 ? std::strerror(errno) : "out of memory";
    return false;
  }
  // The result is kept so that the file is closed on success and failure alike. The error text
  // must be complete by then, because closing frees the state that gzerror reads.
  const bool read = ReadToEnd(file, bytes, error);
  gzclose(file);
  return read;
}

}  // namespace

// Lengths are tested before the magic bytes they guard. Fewer than four bytes match neither format
// and get their own message; the four PSF2 magic bytes alone are refused later as a truncated
// header.
FontResult ParsePsf(std::span<const std::uint8_t> bytes) {
  std::string error;
  std::optional<PsfLayout> layout;
  if (bytes.size() >= kPsf1HeaderBytes && bytes[0] == kPsf1Magic0 && bytes[1] == kPsf1Magic1) {
    layout = ReadPsf1Header(bytes, error);
  } else if (bytes.size() >= kPsf2Magic.size() && std::equal(kPsf2Magic.begin(), kPsf2Magic.end(), bytes.begin())) {
    layout = ReadPsf2Header(bytes, error);
  } else if (bytes.size() < kPsf1HeaderBytes) {
    return Failure("too short for a PSF header");
  } else {
    return Failure("not a PSF font (bad magic)");
  }
  if (!layout) return Failure(error);

  Placement placement;
  if (layout->hasTable) {
    // The table is everything behind the glyphs. GlyphsFit has shown that this offset is within
    // the bytes; if nothing follows, the span is empty and the table reader reports it as
    // truncated.
    const Bytes table = bytes.subspan(layout->glyphOffset + layout->glyphCount * layout->height);
    const bool read = layout->utf8Table ? ReadPsf2Table(table, layout->glyphCount, placement, error)
                                        : ReadPsf1Table(table, layout->glyphCount, placement, error);
    if (!read) return Failure(error);
  }
  // Without a table the placement is still empty, and each code takes the glyph of its own index.
  return FontResult{CopyGlyphs(bytes, *layout, placement), {}};
}

FontResult LoadPsfFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadPossiblyGzipped(path, bytes, error)) return Failure("cannot read " + path + " (" + error + ")");
  FontResult result = ParsePsf(bytes);
  // ParsePsf knows no file name, so its reason is wrapped here. The wording differs from the one
  // above to separate a file that cannot be read from one with unusable contents.
  if (!result.font) result.error = path + " is not a usable font (" + result.error + ")";
  return result;
}

}  // namespace vornak

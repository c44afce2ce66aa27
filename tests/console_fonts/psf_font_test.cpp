/*
 * Checks the PSF font reader against fonts built in memory and, for the file loaders, written to a
 * temporary directory. Psf1 and Psf2 build header and glyphs, the Append helpers add a unicode
 * table, and the tests then parse the bytes and compare glyph rows or error text. Since a fixture
 * glyph's rows encode its own index, a comparison shows which glyph landed at a code. Malformed
 * fonts are made by cutting or altering well-formed ones, so that each case reaches the check it
 * is meant for.
 */
#include "console_fonts/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console_fonts/console_fonts.h"

namespace vornak {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Glyph g of a fixture font: row 0 holds g's low byte, row 1 0x80 | its high
// byte, the rest 0x3C, so every glyph can be told from every other.
std::uint8_t FixtureRow(std::size_t glyph, std::size_t row) {
  if (row == 0) return static_cast<std::uint8_t>(glyph & 0xFF);
  // Glyph 300 gives 0x2C then 0x81, while glyph 44 gives 0x2C then 0x80. The set top bit also
  // keeps glyph 0 apart from a blank glyph once there are two rows.
  if (row == 1) return static_cast<std::uint8_t>(0x80 | (glyph >> 8));
  return 0x3C;
}

void AppendGlyphs(Bytes& bytes, std::size_t count, std::size_t height) {
  for (std::size_t g = 0; g < count; ++g) {
    for (std::size_t r = 0; r < height; ++r) bytes.push_back(FixtureRow(g, r));
  }
}

// PSF2 header fields are little-endian, so the low byte goes first whatever the machine's own
// order.
void AppendLe32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Bit 0 of the mode selects 512 glyphs instead of 256. A mode that announces a unicode table only
// sets the flag: the caller must append the table, or leave it out to test that error.
Bytes Psf1(std::uint8_t mode, std::uint8_t height) {
  Bytes bytes = {0x36, 0x04, mode, height};
  AppendGlyphs(bytes, (mode & 1) != 0 ? 512 : 256, height);
  return bytes;
}

// The defaults describe a well-formed font of 256 glyphs, 8 by 8, without a table, so a test names
// just the fields it changes. The 32 header bytes are the 4 magic bytes and seven fields of 4.
struct Psf2Header {
  std::uint32_t headerBytes = 32;
  std::uint32_t flags = 0;
  std::uint32_t glyphCount = 256;
  std::uint32_t glyphBytes = 8;
  std::uint32_t height = 8;
  std::uint32_t width = 8;
};

// The number of glyphs written is separate from the number the header claims, so a test can
// promise more than it delivers, such as 256 claimed and 255 present.
Bytes Psf2(const Psf2Header& h, std::size_t glyphsToWrite) {
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
  for (std::uint32_t value : {0u, h.headerBytes, h.flags, h.glyphCount, h.glyphBytes, h.height, h.width}) {
    AppendLe32(bytes, value);
  }
  // The filler differs from the glyph rows, so a reader that ignored the header size would return
  // wrong glyphs. A size below 32 cuts nothing off, and one above 1024 is left unpadded, or the
  // 0xFFFFFFFF case would ask for 4 GB.
  if (h.headerBytes <= 1024) bytes.resize(std::max<std::size_t>(bytes.size(), h.headerBytes), 0xEE);  // padding
  AppendGlyphs(bytes, glyphsToWrite, h.height);
  return bytes;
}
// Writes every glyph the header claims; a huge glyphCount needs the form above with its own count.
Bytes Psf2(const Psf2Header& h) { return Psf2(h, h.glyphCount); }

// PSF1 unicode table: per glyph its 16-bit values, then 0xFFFF.
void AppendPsf1Entries(Bytes& bytes, const std::vector<std::vector<std::uint16_t>>& entries, std::size_t glyphCount) {
  // Glyphs beyond the given entries still get their terminator, since an entry belongs to a glyph
  // by position alone. With 0xFFFF left out for one glyph, all later entries would shift down by
  // one.
  for (std::size_t g = 0; g < glyphCount; ++g) {
    if (g < entries.size()) {
      for (std::uint16_t value : entries[g]) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
      }
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
  }
}

// PSF2 unicode table: per glyph its UTF-8 bytes, then 0xFF.
void AppendPsf2Entries(Bytes& bytes, const std::vector<Bytes>& entries, std::size_t glyphCount) {
  // The bytes go in unchecked, which lets the malformed cases plant broken UTF-8 in an otherwise
  // complete table.
  for (std::size_t g = 0; g < glyphCount; ++g) {
    if (g < entries.size()) bytes.insert(bytes.end(), entries[g].begin(), entries[g].end());
    bytes.push_back(0xFF);
  }
}

std::vector<std::uint8_t> GlyphRows(const Font& font, std::uint8_t code) {
  const std::uint8_t* glyph = font.Glyph(code);
  return {glyph, glyph + font.height};
}

// The rows a parsed glyph must have, for comparison with GlyphRows.
std::vector<std::uint8_t> FixtureGlyph(std::size_t glyph, std::size_t height) {
  std::vector<std::uint8_t> rows;
  for (std::size_t r = 0; r < height; ++r) rows.push_back(FixtureRow(glyph, r));
  return rows;
}

// Code 0 must come out blank although glyph 0 of the fixture is not. In the font of 512 glyphs,
// the codes take the first 256.
TEST(PsfFont, WithoutTableGlyphIndexIsCodeAndCodeZeroIsBlank) {
  struct Case {
    const char* name;
    Bytes bytes;
    int height;
  };
  const Case cases[] = {
      {"PSF1 8 rows", Psf1(0, 8), 8},
      {"PSF1 16 rows", Psf1(0, 16), 16},
      {"PSF1 512 glyphs", Psf1(1, 14), 14},
      {"PSF2", Psf2({}), 8},
      {"PSF2 longer header", Psf2({.headerBytes = 40}), 8},
      {"PSF2 1 row", Psf2({.glyphBytes = 1, .height = 1}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FontResult result = ParsePsf(c.bytes);
    ASSERT_TRUE(result.font) << result.error;
    EXPECT_EQ(result.font->height, c.height);
    EXPECT_EQ(GlyphRows(*result.font, 0), std::vector<std::uint8_t>(static_cast<std::size_t>(c.height), 0));
    // Takes the first code after the blank one, a letter, a code in the upper half, and the last.
    for (int code : {1, int{'A'}, 219, 255}) {
      EXPECT_EQ(GlyphRows(*result.font, static_cast<std::uint8_t>(code)),
                FixtureGlyph(static_cast<std::size_t>(code), static_cast<std::size_t>(c.height)))
          << code;
    }
  }
}

// Glyph 99 is the last one present and 100 the first one absent, so the two lines hold both sides
// of the edge.
TEST(PsfFont, FontOfFewerThan256GlyphsLeavesTheRestBlank) {
  const FontResult result = ParsePsf(Psf2({.glyphCount = 100}));
  ASSERT_TRUE(result.font) << result.error;
  EXPECT_EQ(GlyphRows(*result.font, 99), FixtureGlyph(99, 8));
  EXPECT_EQ(GlyphRows(*result.font, 100), std::vector<std::uint8_t>(8, 0));
}

// What both table fixtures below expect: the code and the glyph it must get.
struct Placed {
  int code;
  std::size_t glyph;
};

// The expected glyph is rebuilt at the parsed font's own height, so the caller gives just codes
// and indices.
void ExpectPlaced(const FontResult& result, const std::vector<Placed>& expected) {
  ASSERT_TRUE(result.font) << result.error;
  for (const Placed& p : expected) {
    EXPECT_EQ(GlyphRows(*result.font, static_cast<std::uint8_t>(p.code)),
              FixtureGlyph(p.glyph, static_cast<std::size_t>(result.font->height)))
        << "code " << p.code;
  }
}

// Mode 0x02 means 256 glyphs with a table. In an entry, 0xFFFE starts a sequence: the values after
// it form one combined character, so D and E in glyph 7 must not place that glyph at their codes.
Bytes Psf1WithTable() {
  Bytes bytes = Psf1(0x02, 8);
  AppendPsf1Entries(bytes,
                    {
                        {'B'},                       // glyph 0
                        {'A'},                       // glyph 1
                        {0x2588},                    // glyph 2: full block, code 219
                        {},                          // glyph 3
                        {},                          // glyph 4
                        {'C'},                       // glyph 5: first to list C
                        {'C', 0x00FC},               // glyph 6: C again, and u-umlaut (code 0x81)
                        {0x25A0, 0xFFFE, 'D', 'E'},  // glyph 7: square (254), then a sequence
                    },
                    256);
  return bytes;
}

// The entry for code 0 must stay last: the test below drops the final element and checks that code
// for blankness instead.
const std::vector<Placed> kPsf1TablePlacement = {
    {'A', 1},  {'B', 0}, {219, 2},   {'C', 5},
    {0x81, 6}, {254, 7}, {'D', 'D'},  // only in a sequence: stays at its own index
    {3, 3},                           // listed nowhere: its own index
    {0, 0},                           // blank, checked separately
};

TEST(PsfFont, Psf1UnicodeTablePlacesGlyphsAtPcCodes) {
  const FontResult result = ParsePsf(Psf1WithTable());
  ExpectPlaced(result, {kPsf1TablePlacement.begin(), kPsf1TablePlacement.end() - 1});
  EXPECT_EQ(GlyphRows(*result.font, 0), std::vector<std::uint8_t>(8, 0));
}

// Mode 0x03 is 512 glyphs with a table. An index cut to 8 bits would put glyph 44 at E (300 -
// 256), and row 1 would show it. F is listed nowhere and keeps glyph 70, its own index.
TEST(PsfFont, Psf1TableReachesTheUpperHalfOf512Glyphs) {
  Bytes bytes = Psf1(0x03, 8);
  std::vector<std::vector<std::uint16_t>> entries(512);
  entries[300] = {'E'};
  AppendPsf1Entries(bytes, entries, 512);
  ExpectPlaced(ParsePsf(bytes), {{'E', 300}, {'F', 'F'}});
}

// Flag 1 announces the table. In PSF2, 0xFE starts a sequence, so glyph 2 is placed at Z but not
// at A.
Bytes Psf2WithTable() {
  Bytes bytes = Psf2({.flags = 1});
  AppendPsf2Entries(bytes,
                    {
                        {0xC3, 0xA9},                   // glyph 0: e-acute, code 0x82
                        {0xE2, 0x96, 0x88},             // glyph 1: full block, code 219
                        {'Z', 0xFE, 'A', 0xCC, 0x81},   // glyph 2: Z, then a sequence A + combining acute
                        {0xF0, 0x9F, 0x98, 0x80, 'Y'},  // glyph 3: a character beyond the PC's, then Y
                    },
                    256);
  return bytes;
}

// Glyph 3 shows that a character without a PC code is skipped while the rest of its entry still
// counts. A keeps its own index because it appears just inside a sequence.
TEST(PsfFont, Psf2Utf8TablePlacesGlyphsAtPcCodes) {
  ExpectPlaced(ParsePsf(Psf2WithTable()), {{0x82, 0}, {219, 1}, {'Z', 2}, {'Y', 3}, {'A', 'A'}});
}

// The length must not exceed the size, since resize would then add zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

// Changes one byte of a finished font and leaves its length alone, so the header can disagree with
// the data; the index must lie within the bytes.
Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TEST(PsfFont, MalformedFontsGiveErrors) {
  // 255 entries of 2 bytes make 510 where 512 are due. The odd case adds one byte, which leaves
  // half of the last terminator.
  Bytes psf1TableCut = Psf1(0x02, 8);
  AppendPsf1Entries(psf1TableCut, {}, 255);  // one glyph entry short
  Bytes psf1OddTable = psf1TableCut;
  psf1OddTable.push_back(0xFF);
  Bytes psf2TableCut = Psf2({.flags = 1});
  AppendPsf2Entries(psf2TableCut, {}, 255);
  Bytes psf2BadUtf8 = Psf2({.flags = 1});
  AppendPsf2Entries(psf2BadUtf8, {{0xC3}}, 256);  // lead byte, then the separator
  Bytes psf2StrayContinuation = Psf2({.flags = 1});
  AppendPsf2Entries(psf2StrayContinuation, {{0x80}}, 256);
  // Forms the strict reading refuses (host/utf8.h): an overlong 'A', which
  // would place a glyph at the letter's code, a surrogate, and U+110000.
  Bytes psf2Overlong = Psf2({.flags = 1});
  // The three bytes carry the bits 0, 1 and 1, which a lenient decoder would join to 1 * 64 + 1 =
  // 65, the letter A.
  AppendPsf2Entries(psf2Overlong, {{0xE0, 0x81, 0x81}}, 256);
  Bytes psf2Surrogate = Psf2({.flags = 1});
  AppendPsf2Entries(psf2Surrogate, {{0xED, 0xA0, 0x80}}, 256);
  Bytes psf2BeyondUnicode = Psf2({.flags = 1});
  AppendPsf2Entries(psf2BeyondUnicode, {{0xF4, 0x90, 0x80, 0x80}}, 256);
  Bytes psf2CutUtf8 = Psf2({.flags = 1});
  AppendPsf2Entries(psf2CutUtf8, {}, 255);
  psf2CutUtf8.insert(psf2CutUtf8.end(), {0xE2, 0x96});  // the last entry ends inside a character

  // The error is a part of the message to look for. A space after a number keeps it whole, so
  // "height 0 " cannot be met by a longer number that merely starts with 0.
  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;
  };
  // Each font is meant to break one rule. For example, setting the mode to 0x01 on a font with 256
  // glyphs claims 512, so the glyph data runs out, while cutting at 4 + 256 * 8 - 1 = 2051 bytes
  // removes just the last glyph row.
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"three bytes", {0x36, 0x04, 0x00}, "too short"},
      {"bad magic", {'A', 'B', 'C', 'D', 0, 0, 0, 0}, "bad magic"},
      {"PSF1 height 0", WithByte(Psf1(0, 8), 3, 0), "height 0 "},
      {"PSF1 height 17", Psf1(0, 17), "height 17 "},
      {"PSF1 glyphs cut", Cut(Psf1(0, 8), 4 + 256 * 8 - 1), "truncated glyph data"},
      {"PSF1 512 glyphs missing", WithByte(Psf1(0, 8), 2, 0x01), "truncated glyph data"},
      {"PSF1 table missing", Psf1(0x02, 8), "truncated unicode table"},
      {"PSF1 sequence flag, table missing", Psf1(0x04, 8), "truncated unicode table"},
      {"PSF1 table cut", psf1TableCut, "truncated unicode table"},
      {"PSF1 table odd byte", psf1OddTable, "truncated unicode table"},
      {"PSF2 header cut", Cut(Psf2({}), 20), "truncated PSF2 header"},
      {"PSF2 header size small", Psf2({.headerBytes = 16}), "header size 16 "},
      {"PSF2 header size huge", Psf2({.headerBytes = 0xFFFFFFFF}, 0), "header size"},
      {"PSF2 width 9", Psf2({.glyphBytes = 16, .width = 9}), "width 9 "},
      {"PSF2 height 0", Psf2({.glyphBytes = 0, .height = 0}), "height 0 "},
      {"PSF2 height 32", Psf2({.glyphBytes = 32, .height = 32}), "height 32 "},
      {"PSF2 glyph size", Psf2({.glyphBytes = 9}), "glyph size 9 "},
      {"PSF2 no glyphs", Psf2({.glyphCount = 0}), "no glyphs"},
      {"PSF2 glyph count huge", Psf2({.glyphCount = 0xFFFFFFFF}, 256), "truncated glyph data"},
      {"PSF2 glyphs cut", Psf2({}, 255), "truncated glyph data"},
      {"PSF2 table missing", Psf2({.flags = 1}), "truncated unicode table"},
      {"PSF2 table cut", psf2TableCut, "truncated unicode table"},
      {"PSF2 bad UTF-8", psf2BadUtf8, "bad UTF-8"},
      {"PSF2 stray continuation byte", psf2StrayContinuation, "bad UTF-8"},
      {"PSF2 UTF-8 cut by the end", psf2CutUtf8, "bad UTF-8"},
      {"PSF2 overlong UTF-8", psf2Overlong, "bad UTF-8"},
      {"PSF2 UTF-8 surrogate", psf2Surrogate, "bad UTF-8"},
      {"PSF2 UTF-8 beyond U+10FFFF", psf2BeyondUnicode, "bad UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FontResult result = ParsePsf(c.bytes);
    EXPECT_FALSE(result.font);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

// Every cut of a font with a table must be refused cleanly (run under the
// sanitizers, this also shows that nothing reads past the end).
TEST(PsfFont, EveryTruncationOfAFontWithTableIsRefused) {
  for (const Bytes& full : {Psf1WithTable(), Psf2WithTable()}) {
    // The whole font must parse first, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(ParsePsf(full).font);
    for (std::size_t length = 0; length < full.size(); ++length) {
      // Copied into a vector of exactly this length, so a read past the cut leaves the buffer
      // instead of finding the rest of the font.
      const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
      const FontResult result = ParsePsf(cut);
      ASSERT_FALSE(result.font) << length;
      ASSERT_FALSE(result.error.empty()) << length;
    }
  }
}

// Gives each test a directory named after it, so tests do not meet each other's files. It is
// emptied before use as well as after, in case an interrupted run left something behind.
class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::path(::testing::TempDir()) /
                 ("psf_font_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Path(const std::string& name) const { return (directory_ / name).string(); }

  void WritePlain(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  void WriteGzip(const std::string& name, const Bytes& bytes) const {
    gzFile file = gzopen(Path(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
    // Closing flushes the remaining compressed data, so a failed write may first show here.
    ASSERT_EQ(gzclose(file), Z_OK);
  }

  Bytes ReadBytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path directory_;
};

TEST_F(FontFiles, ReadsGzippedAndPlainFiles) {
  WriteGzip("font.psf.gz", Psf2WithTable());
  WritePlain("font.psf", Psf2WithTable());
  // The in-memory parse is the reference: both files must give the same rows, whether compressed
  // or not.
  const FontResult expected = ParsePsf(Psf2WithTable());
  for (const char* name : {"font.psf.gz", "font.psf"}) {
    SCOPED_TRACE(name);
    const FontResult result = LoadPsfFile(Path(name));
    ASSERT_TRUE(result.font) << result.error;
    EXPECT_EQ(result.font->rows, expected.font->rows);
  }
}

TEST_F(FontFiles, FileErrorsNameTheFile) {
  WriteGzip("whole.psf.gz", Psf1(0, 8));
  Bytes gzipCut = ReadBytes("whole.psf.gz");
  // Half the file keeps the gzip header but loses the end of the stream, which must be reported as
  // ending early, not as damaged.
  gzipCut.resize(gzipCut.size() / 2);
  WritePlain("cut.psf.gz", gzipCut);
  Bytes gzipDamaged = ReadBytes("whole.psf.gz");
  // Spares the 10-byte gzip header, the first two bytes of compressed data and the 8-byte trailer,
  // so the file is still recognised as gzip and the fault shows up during decompression.
  for (std::size_t i = 12; i < gzipDamaged.size() - 8; ++i) gzipDamaged[i] = 0xFF;
  WritePlain("damaged.psf.gz", gzipDamaged);
  Bytes huge = Psf1(0, 8);
  // One byte over the limit, the smallest size that must be refused.
  huge.resize(kMaxPsfFileBytes + 1, 0);
  WritePlain("huge.psf", huge);
  WritePlain("text.txt", {'h', 'e', 'l', 'l', 'o', '\n'});

  struct Case {
    const char* file;
    std::string error;
  };
  // The empty name makes Path return the directory itself, which covers a path that exists but
  // cannot be read as a file.
  const Case cases[] = {
      {"missing.psf.gz", "cannot read " + Path("missing.psf.gz") + " (No such file or directory)"},
      {"cut.psf.gz", "cannot read " + Path("cut.psf.gz") + " (compressed data ends early)"},
      {"damaged.psf.gz", "cannot read " + Path("damaged.psf.gz") + " (damaged compressed data)"},
      {"huge.psf", "cannot read " + Path("huge.psf") + " (larger than 1048576 bytes)"},
      {"text.txt", Path("text.txt") + " is not a usable font (not a PSF font (bad magic))"},
      {"", "cannot read " + Path("") + " (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const FontResult result = LoadPsfFile(Path(c.file));
    EXPECT_FALSE(result.font);
    EXPECT_EQ(result.error, c.error);
  }
}

// The build tool's errors when console-data's fonts are missing or wrong.
TEST_F(FontFiles, ConsoleFontErrorsNameTheFileAndThePackage) {
  // The steps build on one another: each puts right what the step before complained of, so loading
  // gets as far as the next error. They rely on the 8x8 font being checked before the 8x16 one.
  std::string error;
  EXPECT_FALSE(LoadConsoleFonts(Path("none"), error));
  EXPECT_EQ(error, "cannot read " + Path("none") +
                       "/cp865-8x8.psf.gz (No such file or directory): install the Debian package console-data");

  WriteGzip("cp865-8x8.psf.gz", Psf1(0, 16));  // the right name, the wrong height
  EXPECT_FALSE(LoadConsoleFonts(directory_.string(), error));
  EXPECT_EQ(error, Path("cp865-8x8.psf.gz") + " has glyphs of 16 rows, not 8: install the Debian package console-data");

  WriteGzip("cp865-8x8.psf.gz", Psf1(0, 8));
  // Three bytes with the PSF1 magic, uncompressed despite the name, so the complaint is about the
  // font and not about gzip.
  WritePlain("default8x16.psf.gz", {0x36, 0x04, 0x00});
  EXPECT_FALSE(LoadConsoleFonts(directory_.string(), error));
  EXPECT_EQ(error, Path("default8x16.psf.gz") +
                       " is not a usable font (too short for a PSF header): install the Debian package console-data");

  // Replaces the short file; with both heights right, the same directory must now load.
  WriteGzip("default8x16.psf.gz", Psf1(0, 16));
  EXPECT_TRUE(LoadConsoleFonts(directory_.string(), error)) << error;
}

}  // namespace
}  // namespace vornak

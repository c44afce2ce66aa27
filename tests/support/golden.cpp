/*
 * Compares what a test produced with a stored file and, on a mismatch, keeps the produced version
 * beside it for inspection. Text and bytes share GoldenMismatch and differ only in how they
 * describe the failure, while pictures are decoded and compared on their own path. In update mode
 * the stored file is replaced and no comparison takes place.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/png/png_file.h"

namespace vornak::test {

namespace {

// Compares `actual` with the golden file NAME; on a mismatch keeps it as
// NAME.actual and returns what the failure says of the file, else nothing.
std::optional<std::string> GoldenMismatch(const std::string& name, const std::string& actual, std::string& expected) {
  const std::filesystem::path expectedPath = std::filesystem::path(VORNAK_TEST_DATA) / "golden" / name;
  const std::filesystem::path actualPath = expectedPath.string() + ".actual";
  const char* update = std::getenv("VORNAK_UPDATE_GOLDEN");
  // Only the exact value "1" switches to updating; the result then counts as a match and
  // `expected` stays empty.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(expectedPath, std::ios::binary) << actual;
    return std::nullopt;
  }
  std::ifstream file(expectedPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  expected = text.str();
  // A missing file also reads as empty text, so the stream is tested too; otherwise empty output
  // would match a golden file that does not exist. An existing empty file leaves `file` good and
  // does match.
  if (file && expected == actual) {
    // Clears away what an earlier mismatch left; it is no error when nothing is there.
    std::filesystem::remove(actualPath);
    return std::nullopt;
  }
  std::ofstream(actualPath, std::ios::binary) << actual;
  return "golden file " + expectedPath.string() + (file ? " differs" : " is missing") + "; actual output written to " +
         actualPath.string();
}

}  // namespace

void ExpectGolden(const std::string& name, const std::string& actual) {
  std::string expected;
  if (const std::optional<std::string> mismatch = GoldenMismatch(name, actual, expected)) {
    ADD_FAILURE() << *mismatch << "\n--- actual ---\n" << actual;
  }
}

void ExpectGoldenBytes(const std::string& name, const std::string& actual) {
  std::string expected;
  if (const std::optional<std::string> mismatch = GoldenMismatch(name, actual, expected)) {
    // Ends as the length of the common start: "abc" against "abcd" gives 3, the length of the
    // shorter.
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    ADD_FAILURE() << *mismatch << ": " << actual.size() << " bytes, not " << expected.size()
                  << "; the first difference at byte " << at;
  }
}

void ExpectGoldenPicture(const std::string& name, const std::string& actualPath) {
  const std::filesystem::path expectedPath = std::filesystem::path(VORNAK_TEST_DATA) / "golden" / name;
  const std::filesystem::path keptPath = expectedPath.string() + ".actual.png";
  const char* update = std::getenv("VORNAK_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::copy_file(actualPath, expectedPath, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  IndexedImage expected, actual;
  std::string error;
  // An unreadable screenshot ends the check here, before anything is compared or kept.
  ASSERT_TRUE(ReadPng(actualPath, actual, error)) << error;
  const bool readable = ReadPng(expectedPath.string(), expected, error);
  // Decoded sizes and colours are compared, not file bytes, so a PNG compressed differently still
  // matches.
  if (readable && expected.width == actual.width && expected.height == actual.height &&
      expected.colours == actual.colours) {
    std::filesystem::remove(keptPath);
    return;
  }
  // Without overwrite_existing the copy would throw when a picture from an earlier mismatch is
  // still there.
  std::filesystem::copy_file(actualPath, keptPath, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << "golden picture " << expectedPath << (readable ? " differs" : " is missing")
                << "; the actual picture is kept as " << keptPath;
}

}  // namespace vornak::test

#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/png/png_file.h"

namespace vornak::test {

void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path expectedPath = std::filesystem::path(VORNAK_TEST_DATA) / "golden" / name;
  const std::filesystem::path actualPath = expectedPath.string() + ".actual";
  const char* update = std::getenv("VORNAK_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(expectedPath, std::ios::binary) << actual;
    return;
  }
  std::ifstream file(expectedPath, std::ios::binary);
  std::ostringstream expected;
  expected << file.rdbuf();
  if (file && expected.str() == actual) {
    std::filesystem::remove(actualPath);
    return;
  }
  std::ofstream(actualPath, std::ios::binary) << actual;
  ADD_FAILURE() << "golden file " << expectedPath << (file ? " differs" : " is missing")
                << "; actual output written to " << actualPath << "\n--- actual ---\n"
                << actual;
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
  ASSERT_TRUE(ReadPng(actualPath, actual, error)) << error;
  const bool readable = ReadPng(expectedPath.string(), expected, error);
  if (readable && expected.width == actual.width && expected.height == actual.height &&
      expected.colours == actual.colours) {
    std::filesystem::remove(keptPath);
    return;
  }
  std::filesystem::copy_file(actualPath, keptPath, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << "golden picture " << expectedPath << (readable ? " differs" : " is missing")
                << "; the actual picture is kept as " << keptPath;
}

}  // namespace vornak::test

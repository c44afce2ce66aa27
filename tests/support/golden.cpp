#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  ADD_FAILURE() << "golden file " << expectedPath << (file ? " differs" : " is missing") << "; actual output written to "
                << actualPath << "\n--- actual ---\n"
                << actual;
}

}  // namespace vornak::test

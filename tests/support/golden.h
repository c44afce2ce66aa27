// Golden files: expected output kept under tests/golden/. A mismatch writes
// the actual output beside the expected file as NAME.actual; with
// VORNAK_UPDATE_GOLDEN=1 in the environment the expected file is rewritten.
#pragma once

#include <string>

namespace vornak::test {

void ExpectGolden(const std::string& name, const std::string& actual);

// The same for bytes that are no text: a mismatch tells the sizes and the
// first byte that differs.
void ExpectGoldenBytes(const std::string& name, const std::string& actual);

// The same for a screenshot: the PNG at `actualPath` against
// tests/golden/NAME, compared pixel by pixel.
void ExpectGoldenPicture(const std::string& name, const std::string& actualPath);

}  // namespace vornak::test

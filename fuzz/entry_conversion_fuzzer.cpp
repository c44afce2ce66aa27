// The conversions of a typed line (InputText, InputInteger) on any line the
// editor lets through: at most 255 bytes of anything. Besides not crashing,
// each result must keep the rules that hold for every line: spaces around an
// entry change nothing, a text read can be typed back, and the integer agrees
// with the picture file's number conversion, which decides the same cases the
// same way.
#include <algorithm>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "platform/console/entry_conversion.h"
#include "platform/console/line_editor.h"
#include "platform/program_end.h"
#include "storage/picture_number.h"

namespace vornak::fuzz {
namespace {

bool SameEntry(const IntegerEntry& a, const IntegerEntry& b) {
  return a.ok == b.ok && a.failure == b.failure && (!a.ok || a.value == b.value);
}

void CheckText(std::string_view line) {
  const std::optional<std::string> text = ConvertTextEntry(line);
  FUZZ_REQUIRE(ConvertTextEntry(" " + std::string(line)) == text);
  if (!text) return;
  FUZZ_REQUIRE(line.find(*text) != std::string_view::npos);
  const std::size_t first = line.find_first_not_of(' ');
  if (first != std::string_view::npos && line[first] == '"') {
    FUZZ_REQUIRE(text->find('"') == std::string::npos);
    FUZZ_REQUIRE(ConvertTextEntry("\"" + *text + "\"") == text);
    return;
  }
  FUZZ_REQUIRE(text->find(',') == std::string::npos);
  FUZZ_REQUIRE(text->empty() || (text->front() != ' ' && text->back() != ' '));
  FUZZ_REQUIRE(ConvertTextEntry(*text) == text);
}

// The picture file's conversion of the same number: it never sees spaces or
// the bytes that end or are dropped from a field, so only lines without those
// bytes compare, with their spaces taken out.
void CompareWithPictureNumber(std::string_view line, const IntegerEntry& entry) {
  if (line.find_first_of(std::string_view("\0\t\n\r,\x1A", 6)) != std::string_view::npos) return;
  std::string packed(line);
  std::erase(packed, ' ');
  PictureNumberScanner scanner;
  for (const char c : packed) scanner.Add(static_cast<std::uint8_t>(c));
  const PictureNumber number = scanner.Finish();
  FUZZ_REQUIRE(number.failure == entry.failure);
  if (entry.ok) FUZZ_REQUIRE(number.value == entry.value);
}

void CheckInteger(std::string_view line) {
  const IntegerEntry entry = ConvertIntegerEntry(line);
  FUZZ_REQUIRE(entry.ok ? entry.failure.empty()
                        : entry.failure.empty() || entry.failure == message::kOverflow ||
                              entry.failure == message::kTypeMismatch);
  FUZZ_REQUIRE(SameEntry(ConvertIntegerEntry(" " + std::string(line)), entry));
  FUZZ_REQUIRE(SameEntry(ConvertIntegerEntry(std::string(line) + " "), entry));
  if (entry.ok) {
    const IntegerEntry typed_back = ConvertIntegerEntry(std::to_string(entry.value) + "%");
    FUZZ_REQUIRE(typed_back.ok && typed_back.value == entry.value);
  }
  // A bad entry without a message is a syntax error: nothing to compare.
  if (!entry.ok && entry.failure.empty()) return;
  // Spaces inside a decimal number are ignored.
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos || line[first] != '&') {
    std::string packed(line);
    std::erase(packed, ' ');
    FUZZ_REQUIRE(SameEntry(ConvertIntegerEntry(packed), entry));
  }
  CompareWithPictureNumber(line, entry);
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace vornak;
  const std::string_view line = fuzz::TextOf(std::span<const std::uint8_t>(bytes, std::min(size, kMaxLineLength)));
  fuzz::CheckText(line);
  fuzz::CheckInteger(line);
  return 0;
}

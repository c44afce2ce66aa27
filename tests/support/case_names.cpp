/*
 * Turns a case's index and text into a short test name. The overload for numbers formats its value
 * and passes the digits to the one for text, which walks the characters once, spelling out signs
 * and holding skipped characters back as a pending gap.
 */
#include "support/case_names.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vornak::test {
namespace {

constexpr std::size_t kMostCharacters = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c); }

// The word for the sign at `at`, or nothing when the character there is no
// sign that stands before a number ("-2", "-.5", "-INF"; not "1E-5").
std::string_view SignWord(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c != '-' && c != '+') return {};
  if (at > 0 && IsNameCharacter(text[at - 1])) return {};
  if (at + 1 == text.size() || !(IsNameCharacter(text[at + 1]) || text[at + 1] == '.')) return {};
  return c == '-' ? "minus" : "plus";
}

}  // namespace

std::string CaseName(std::size_t index, std::string_view text) {
  std::string kept;
  bool gap = false;
  for (std::size_t at = 0; at < text.size() && kept.size() < kMostCharacters; ++at) {
    const std::string_view sign = SignWord(text, at);
    if (sign.empty() && !IsNameCharacter(text[at])) {
      // A gap is written only before the next kept character, so skipped characters at either end
      // leave no '_': in "-2.5%" the '.' becomes '_' and the '%' nothing.
      gap = !kept.empty();
      continue;
    }
    if (gap) kept += '_';
    gap = false;
    if (sign.empty()) {
      kept += text[at];
    } else {
      kept += sign;
    }
  }
  // The last step may overshoot: 31 characters plus '_' and "minus" make 37. The cut can also
  // leave a '_' at the end, which is then dropped.
  kept.resize(std::min(kept.size(), kMostCharacters));
  while (!kept.empty() && kept.back() == '_') kept.pop_back();
  return kept.empty() ? std::to_string(index) : std::to_string(index) + '_' + kept;
}

std::string CaseName(std::size_t index, double value) {
  char digits[32];
  // The shortest form of a double that reads back exactly takes at most 24 characters, so the
  // buffer holds it.
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  return CaseName(index, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

}  // namespace vornak::test

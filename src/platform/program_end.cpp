/*
 * Builds the ProgramEnd exceptions for fatal failures, with a location number computed from the
 * source place of the failing check.
 */
#include "platform/program_end.h"

#include <string_view>

namespace vornak {

std::uint32_t FailureLocation(const SourcePlace& where) {
  // The file's base name keeps the value independent of the build directory.
  std::string_view file = where.file;
  // A path without a slash is hashed whole.
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : file) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  // Folding the upper half into the lower lets all 32 hash bits affect the 16 that are kept.
  const std::uint32_t segment = (hash ^ (hash >> 16)) & 0xFFFFu;
  return (segment << 16) | (where.line & 0xFFFFu);
}

void Fail(std::string_view message, SourcePlace where) {
  throw ProgramEnd{EndReason::kFatal, std::string(message), FailureLocation(where), 0, {}};
}

void FailOnFile(std::string_view message, std::string_view file, SourcePlace where) {
  throw ProgramEnd{EndReason::kFatal, std::string(message), FailureLocation(where), 0, std::string(file)};
}

}  // namespace vornak

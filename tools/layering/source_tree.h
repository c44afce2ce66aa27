// The C++ files of a tree's src/ and tools/ as the layer rules see them:
// each file's place in the layers, its includes resolved to the files the
// compiler takes for them, and its identifiers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "layering/source_scan.h"

namespace vornak::layering {

enum class Area : std::uint8_t { kSrc, kTools };

struct ResolvedInclude {
  IncludeDirective directive;
  // The project's file the compiler takes for it, from the root
  // ("src/platform/pc.h"); empty for a header from outside the project (a
  // system or library header), and for a computed, absolute or climbing name,
  // which the rules refuse unread.
  std::string header;
  // A quoted name found in the including file's own folder, which the
  // compiler searches before the include roots (never for a file directly in
  // src/ or tools/, whose folder is an include root itself).
  bool besideFile = false;
};

struct SourceFile {
  std::string path;  // from the root, as "src/platform/pc.cpp"
  Area area = Area::kSrc;
  // src/: the folder below src/ whose library the file is part of, its
  // internal/ part included ("" for src/main.cpp); tools/: its folder from
  // the root, as "tools/layering".
  std::string folder;
  std::vector<ResolvedInclude> includes;
  std::vector<IdentifierUse> identifiers;
};

struct SourceTree {
  std::vector<SourceFile> files;     // sorted by path
  std::vector<std::string> folders;  // every folder it looked into, from the root, for the build's dependencies
};

// The folder below src/ that a file of src/ belongs to ("platform/sound" for
// "src/platform/sound/internal/tone_service.h"), and whether it stands in
// that folder's internal/ part.
struct Placement {
  std::string folder;
  bool internal = false;
};
Placement PlaceInSrc(std::string_view path);

// Whether a header's name leaves the folder it is looked up in: a component
// "..", or an absolute path.
bool Climbs(std::string_view name);
bool IsAbsolute(std::string_view name);

// Reads every C++ source and header of src/ and tools/ below `root`.
// Throws std::runtime_error when `root` has no src/ or a file cannot be read.
SourceTree ReadSourceTree(const std::filesystem::path& root);

}  // namespace vornak::layering

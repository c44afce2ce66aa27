/*
 * Walks src/ and tools/ below a root, scans each C++ file there and resolves its includes to files
 * that exist in the tree. Paths are kept relative to the root with forward slashes, so that the
 * rules can compare them as plain strings. For each file the text goes through ScanSource, and
 * each include found goes on to the lookup. An include that leads to no file of the tree stays in
 * the result with an empty header.
 */
#include "layering/source_tree.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vornak::layering {
namespace {

namespace fs = std::filesystem;

// The endings of the files a C++ compiler reads, as sources or as headers.
constexpr std::array<std::string_view, 15> kCppEndings = {
    ".h", ".hh", ".hpp", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tpp", ".c", ".cc", ".cpp", ".cxx", ".c++", ".ixx",
};

bool IsCppFile(std::string_view path) {
  return std::any_of(kCppEndings.begin(), kCppEndings.end(),
                     [&](std::string_view ending) { return path.ends_with(ending); });
}

// Empty components are dropped, so `a//b/` gives `a` and `b`. The views point into the caller's
// text, which must outlive them. Both `min` calls cover the last component, where `find` returns
// npos.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    const std::size_t slash = std::min(path.find('/'), path.size());
    if (slash > 0) components.push_back(path.substr(0, slash));
    path.remove_prefix(std::min(slash + 1, path.size()));
  }
  return components;
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The test is on `in`, not `text`: inserting an empty file sets the fail bit of `text` alone, so
  // such a file reads as an empty string, while one that cannot be opened throws.
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return text.str();
}

// The file `candidate` names below the root, when there is one.
std::string ExistingFile(const fs::path& root, const std::string& candidate) {
  // Normalising gives `src/a/./b.h` and `src/a/b.h` one spelling; without it the same header would
  // compare as two files.
  const std::string normal = fs::path(candidate).lexically_normal().generic_string();
  std::error_code error;
  return fs::is_regular_file(root / normal, error) ? normal : std::string();
}

// Where the compiler looks for a header: for a quoted name first in the
// including file's folder, then in the include roots. The roots of src/ (its
// libraries' public faces and their internal parts) show the files of src/
// by their names from src/; tools/ also has its own folder as a root.
ResolvedInclude Resolve(const fs::path& root, const std::string& path, Area area, IncludeDirective directive) {
  // `directive` is moved from here, so everything below reads it through `include`.
  ResolvedInclude resolved{std::move(directive), {}, false};
  const IncludeDirective& include = resolved.directive;
  if (include.form == HeaderForm::kComputed || IsAbsolute(include.name) || Climbs(include.name)) return resolved;
  const std::string folder = FolderOf(path);
  const std::string areaRoot = area == Area::kSrc ? "src" : "tools";
  // For a file directly in src/ or tools/, its own folder is also an include root. The lookup
  // below finds the same file, and `besideFile` stays false.
  if (include.form == HeaderForm::kQuoted && folder != areaRoot) {
    resolved.header = ExistingFile(root, folder + "/" + include.name);
    if (!resolved.header.empty()) {
      resolved.besideFile = true;
      return resolved;
    }
  }
  // For tools/ its own root wins over src/. From tools/layering, `"layering/violation.h"` is tried
  // as tools/layering/layering/violation.h, then found as tools/layering/violation.h.
  if (area == Area::kTools) resolved.header = ExistingFile(root, "tools/" + include.name);
  if (resolved.header.empty()) resolved.header = ExistingFile(root, "src/" + include.name);
  return resolved;
}

SourceFile ReadSourceFile(const fs::path& root, const std::string& path, Area area) {
  SourceScan scan = ScanSource(ReadText(root / path));
  SourceFile file;
  file.path = path;
  file.area = area;
  // A file in src/platform/sound/internal gets `platform/sound`, the form the layer table uses;
  // one in tools/layering keeps `tools/layering`.
  file.folder = area == Area::kSrc ? PlaceInSrc(path).folder : FolderOf(path);
  for (IncludeDirective& include : scan.includes)
    file.includes.push_back(Resolve(root, path, area, std::move(include)));
  file.identifiers = std::move(scan.identifiers);
  return file;
}

}  // namespace

Placement PlaceInSrc(std::string_view path) {
  if (path.starts_with("src/")) path.remove_prefix(4);
  std::vector<std::string_view> folders = Components(path);
  if (!folders.empty()) folders.pop_back();  // the file's own name
  Placement placement;
  // The walk stops at the first `internal`, so src/a/internal/b/c.h belongs to `a`, however deep
  // it lies. For src/main.cpp no folder is left and the name stays empty, as in the table's entry
  // for src/ itself.
  for (const std::string_view folder : folders) {
    if (folder == "internal") {
      placement.internal = true;
      break;
    }
    if (!placement.folder.empty()) placement.folder += '/';
    placement.folder += folder;
  }
  return placement;
}

// Whole components are compared: `a/../b.h` climbs although it ends inside the tree, while
// `a..b.h` does not.
bool Climbs(std::string_view name) {
  const std::vector<std::string_view> components = Components(name);
  return std::find(components.begin(), components.end(), "..") != components.end();
}

bool IsAbsolute(std::string_view name) { return name.starts_with('/'); }

SourceTree ReadSourceTree(const fs::path& root) {
  if (!fs::is_directory(root / "src")) throw std::runtime_error((root / "src").string() + " is no folder");
  SourceTree tree;
  for (const auto& [area, top] : {std::pair{Area::kSrc, "src"}, std::pair{Area::kTools, "tools"}}) {
    if (!fs::is_directory(root / top)) continue;
    // The iterator yields only what lies below `top`, so the top folder is added by hand.
    tree.folders.emplace_back(top);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string path = entry.path().lexically_relative(root).generic_string();
      if (entry.is_directory()) {
        tree.folders.push_back(path);
      } else if (entry.is_regular_file() && IsCppFile(path)) {
        tree.files.push_back(ReadSourceFile(root, path, area));
      }
    }
  }
  // Directory iteration has no fixed order. FindMutualIncludes keeps the first include it meets
  // between two pieces, so without this sort its message could differ between machines.
  std::sort(tree.files.begin(), tree.files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  std::sort(tree.folders.begin(), tree.folders.end());
  return tree;
}

}  // namespace vornak::layering

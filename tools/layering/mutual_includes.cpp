#include "layering/mutual_includes.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace vornak::layering {
namespace {

// A file's name without its ending: a.h and a.cpp are one piece.
std::string PieceOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  return std::string(
      dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ? path : path.substr(0, dot));
}

// The folder whose pieces are compared: a folder of src/ with its internal/
// part, a folder of tools/ by itself.
std::string GroupOf(std::string_view path) {
  if (path.starts_with("src/")) return "src/" + PlaceInSrc(path).folder;
  const std::size_t slash = path.rfind('/');
  return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash));
}

// Where one piece first includes another.
struct Arrow {
  std::string path;
  int line = 0;
  std::string header;  // as written
};

}  // namespace

std::vector<Violation> FindMutualIncludes(const std::vector<SourceFile>& files) {
  std::map<std::pair<std::string, std::string>, Arrow> arrows;  // (from piece, to piece)
  for (const SourceFile& file : files) {
    const std::string piece = PieceOf(file.path);
    for (const ResolvedInclude& include : file.includes) {
      if (include.header.empty() || GroupOf(include.header) != GroupOf(file.path)) continue;
      const std::string target = PieceOf(include.header);
      if (target == piece) continue;
      arrows.try_emplace({piece, target}, Arrow{file.path, include.directive.line, AsWritten(include.directive)});
    }
  }
  std::vector<Violation> violations;
  for (const auto& [pieces, arrow] : arrows) {
    const auto& [from, to] = pieces;
    if (from > to) continue;
    const auto back = arrows.find({to, from});
    if (back == arrows.end()) continue;
    violations.push_back({arrow.path, arrow.line,
                          "includes " + arrow.header + ", and " + back->second.path + ":" +
                              std::to_string(back->second.line) + " includes " + back->second.header +
                              " back: the two include each other; move what both need so that the arrow goes "
                              "one way"});
  }
  return violations;
}

}  // namespace vornak::layering

// One break of the layer rules, where it stands.
#pragma once

#include <compare>
#include <string>

namespace vornak::layering {

struct Violation {
  std::string path;  // from the tree's root, as "src/platform/pc.cpp"
  int line = 0;      // counted from 1
  std::string what;

  auto operator<=>(const Violation&) const = default;
};

// "path:line: what", as compilers report, so editors jump to it.
inline std::string ToString(const Violation& violation) {
  return violation.path + ":" + std::to_string(violation.line) + ": " + violation.what;
}

}  // namespace vornak::layering

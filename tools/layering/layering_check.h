// The layer check of a source tree, as every build runs it:
//
//   check_layering [--stamp FILE] ROOT
//
// prints each break of the rules (file_rules.h, mutual_includes.h) in the
// src/ and tools/ of ROOT as "path:line: what is wrong" and exits with status
// 1 when there is one, 0 when there is none. With --stamp, a clean tree also
// gets FILE written, and FILE.d: the files and folders the check read, as a
// Makefile's dependencies, so that a build runs the check again only when one
// of them changed (a file added or removed changes its folder). Status 2:
// wrong arguments, a tree it cannot read, or rules that contradict
// themselves.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "layering/source_tree.h"
#include "layering/violation.h"

namespace vornak::layering {

// Every break of the rules in `tree`, by path and line.
std::vector<Violation> CheckTree(const SourceTree& tree);

// The command: `arguments` without the program's name.
int RunLayeringCheck(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& errors);

}  // namespace vornak::layering

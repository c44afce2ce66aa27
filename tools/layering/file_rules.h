// The layer rules of one file, each break reported at its line.
//
// Every include of src/ and tools/ names its header itself (no macro),
// neither by an absolute path nor climbing out of its folder (".."). In src/
// a quoted include names its header from src/, never from beside the file,
// where the compiler looks before the include roots; it includes only its own
// folder's headers and the public ones of the folders its layer stands on;
// the libraries of the hosts (SDL2, ncurses, libpng) only where those hosts
// are, zlib nowhere. The logic (every folder of kind kLogic) names none of the
// real clock, sleeps and timers, not even their headers.
#pragma once

#include <vector>

#include "layering/source_tree.h"
#include "layering/violation.h"

namespace vornak::layering {

std::vector<Violation> CheckFile(const SourceFile& file);

}  // namespace vornak::layering

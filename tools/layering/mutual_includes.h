// Files of one folder that include each other's headers: a.cpp or a.h
// includes b.h while b.cpp or b.h includes a.h. Such a pair is one piece cut
// in two, with an arrow both ways: what both need belongs in one of them (or
// in a third file), so that the arrow goes one way. A folder of src/ counts
// with its internal/ part; a folder of tools/ alone.
#pragma once

#include <vector>

#include "layering/source_tree.h"
#include "layering/violation.h"

namespace vornak::layering {

// One violation for each pair, at the first include of the pair's first file.
std::vector<Violation> FindMutualIncludes(const std::vector<SourceFile>& files);

}  // namespace vornak::layering

// The first screen of a run: the maker's box, the title and the version.
#pragma once

#include <string>

#include "platform/pc.h"

namespace vornak {

// Shows the box for 3 seconds, or until a key (which stays typed).
void ShowTitle(Pc& pc, const std::string& title, const std::string& version);

}  // namespace vornak

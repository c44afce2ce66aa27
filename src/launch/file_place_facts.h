// The facts the file places depend on (storage/file_places.h), read from the
// running system: where the executable is, what the folders hold, and the
// environment.
#pragma once

#include <optional>
#include <string>

#include "storage/file_places.h"

namespace vornak {

// The installed pictures of the program whose executable is `executable`:
// ../share/vornak20/vornak20.pic from its folder, when that is a file (a
// link to one counts); else empty.
std::string InstalledPicturesOf(const std::string& executable);

// The facts for this process: the executable from /proc/self/exe, the
// current folder, `folder` (--folder) and XDG_DATA_HOME and HOME.
PlaceFacts ReadPlaceFacts(const std::optional<std::string>& folder);

}  // namespace vornak

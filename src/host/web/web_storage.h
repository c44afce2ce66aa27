// The browser's localStorage, holding the program's files as byte strings
// (each byte one character of a string) under the key "vornak20/" + NAME.
// It is synchronous, so a write it refuses (no room, a private window) is
// known at once.
#pragma once

#include <optional>
#include <string>

namespace vornak {

std::optional<std::string> LoadFromBrowser(const std::string& name);
bool SaveInBrowser(const std::string& name, const std::string& bytes);
void EraseFromBrowser(const std::string& name);

}  // namespace vornak

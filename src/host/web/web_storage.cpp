/*
 * Passes whole files as byte strings between the program and the page's storage functions.
 */
#include "host/web/web_storage.h"

#include <cstdlib>
#include <memory>

extern "C" {
// Defined by the page's library (web_host_library.js).
char* vornak_web_storage_load(const char* name, int* length);
int vornak_web_storage_save(const char* name, const char* bytes, int length);
void vornak_web_storage_erase(const char* name);
}

namespace vornak {

std::optional<std::string> LoadFromBrowser(const std::string& name) {
  int length = 0;
  // The loaded buffer is owned here and released with free on return; null means nothing was
  // loaded.
  const std::unique_ptr<char, decltype(&std::free)> bytes(vornak_web_storage_load(name.c_str(), &length), &std::free);
  if (!bytes) return std::nullopt;
  // The explicit length keeps zero bytes inside the file.
  return std::string(bytes.get(), static_cast<std::size_t>(length));
}

bool SaveInBrowser(const std::string& name, const std::string& bytes) {
  return vornak_web_storage_save(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

void EraseFromBrowser(const std::string& name) { vornak_web_storage_erase(name.c_str()); }

}  // namespace vornak

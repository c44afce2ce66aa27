/*
 * Encodes at most one key press a call; the text's length, 0 to 2, tells its kind.
 */
#include "platform/console/key_poll.h"

namespace vornak {

std::string PollKey(Pc& pc) {
  const std::optional<KeyPress> key = pc.keys().Take();
  if (!key) return {};
  if (key->character != 0) return std::string(1, static_cast<char>(key->character));
  return std::string{'\0', static_cast<char>(key->scanCode)};
}

}  // namespace vornak

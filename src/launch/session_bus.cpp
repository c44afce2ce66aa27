#include "launch/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vornak {
namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// $XDG_RUNTIME_DIR/bus when it is a socket of this user's, as libdbus
// itself would take it.
std::optional<std::string> UserBusSocket() {
  const std::optional<std::string> runtime = Environment("XDG_RUNTIME_DIR");
  if (!runtime || runtime->empty() || runtime->front() != '/') return std::nullopt;
  const std::string socket = *runtime + "/bus";
  struct stat facts {};
  if (lstat(socket.c_str(), &facts) != 0 || !S_ISSOCK(facts.st_mode) || facts.st_uid != geteuid()) {
    return std::nullopt;
  }
  return socket;
}

}  // namespace

std::optional<std::string> SessionBusToName(const std::optional<std::string>& named,
                                            const std::optional<std::string>& userBusSocket) {
  // An empty address is what libdbus takes as none named.
  if (named && !named->empty()) return std::nullopt;
  if (userBusSocket) {
    // The socket's path goes into a D-Bus address: escape what it escapes.
    std::string address = "unix:path=";
    constexpr const char* kHex = "0123456789abcdef";
    for (const char byte : *userBusSocket) {
      const auto c = static_cast<unsigned char>(byte);
      const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         c == '-' || c == '_' || c == '/' || c == '.' || c == '\\';
      if (plain) {
        address += byte;
      } else {
        address += '%';
        address += kHex[c >> 4];
        address += kHex[c & 0xF];
      }
    }
    return address;
  }
  return std::string("disabled:");
}

void NameSessionBus() {
  if (const std::optional<std::string> address = SessionBusToName(Environment(kAddressVariable), UserBusSocket())) {
    setenv(kAddressVariable, address->c_str(), 1);
  }
}

}  // namespace vornak

/*
 * Turns BlueZ's GetManagedObjects reply into a map keyed by object path, then searches that map
 * for the strap and its measurement. BeginObjects steps into the outer array and each ReadObject
 * takes the next entry, handing every property to ReadProperty. The message's own read position is
 * the only thing that carries over between these calls, so they need the same message, in that
 * order. The searches follow links between objects by path, so they need the map complete.
 */
#include "host/heart_rate/internal/bluez_objects.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>

namespace vornak {
namespace {

// In lower case because UUIDs are compared byte for byte with text that Lower() has converted.
constexpr std::string_view kHeartRateService = "0000180d-0000-1000-8000-00805f9b34fb";
constexpr std::string_view kMeasurement = "00002a37-0000-1000-8000-00805f9b34fb";

// The lambda takes unsigned char because tolower is undefined for negative values other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A property's variant, read into `object` when the strap needs it, else
// skipped.
int ReadProperty(sd_bus_message* m, const std::string& interface, const std::string& name, BluezObject& object) {
  // Opens the variant, reads its one value and closes it; a variant of another type gives a
  // negative errno, which ends the whole read.
  const auto read = [m](const char* type, auto* value) {
    int r = sd_bus_message_enter_container(m, 'v', type);
    if (r < 0) return r;
    r = sd_bus_message_read_basic(m, type[0], value);
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
  };
  // sd-bus hands out a pointer into the message, so the text is copied into `object` while the
  // message is there.
  const char* text = nullptr;
  // sd-bus writes a boolean as an int; a bool here would be overrun.
  int flag = 0;
  if (interface == kDevice && name == "Address") {
    const int r = read("s", &text);
    if (r >= 0) object.address = text;
    return r;
  }
  if (interface == kDevice && (name == "Connected" || name == "Paired")) {
    const int r = read("b", &flag);
    if (r >= 0) (name == "Connected" ? object.connected : object.paired) = flag != 0;
    return r;
  }
  if ((interface == kGattService || interface == kGattCharacteristic) && name == "UUID") {
    const int r = read("s", &text);
    if (r >= 0) object.uuid = Lower(text);
    return r;
  }
  if ((interface == kGattService && name == "Device") || (interface == kGattCharacteristic && name == "Service")) {
    const int r = read("o", &text);
    if (r >= 0) object.parent = text;
    return r;
  }
  if (interface == kDevice && name == "UUIDs") {
    int r = sd_bus_message_enter_container(m, 'v', "as");
    if (r < 0) return r;
    r = sd_bus_message_enter_container(m, 'a', "s");
    if (r < 0) return r;
    while ((r = sd_bus_message_read_basic(m, 's', &text)) > 0) object.uuids.push_back(Lower(text));
    // Zero means the array is at its end, which sd-bus requires before the array, then the
    // variant, can be closed.
    if (r < 0) return r;
    r = sd_bus_message_exit_container(m);
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
  }
  // Even an unneeded value must be passed over, or the caller could not close the property's
  // entry.
  return sd_bus_message_skip(m, "v");
}

bool Offers(const BluezObject& device, std::string_view uuid) {
  return std::find(device.uuids.begin(), device.uuids.end(), uuid) != device.uuids.end();
}

// The path of the object with `interface` whose `parent` is `under` and
// whose UUID is `uuid`; empty when there is none.
std::string ChildWith(const BluezObjects& objects, const char* interface, const std::string& under,
                      std::string_view uuid) {
  for (const auto& [path, object] : objects) {
    if (object.interfaces.count(interface) != 0 && object.parent == under && object.uuid == uuid) return path;
  }
  return {};
}

}  // namespace

int BeginObjects(sd_bus_message* reply) { return sd_bus_message_enter_container(reply, 'a', "{oa{sa{sv}}}"); }

int ReadObject(sd_bus_message* m, BluezObjects& objects) {
  int r = sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}");
  // No entry is left: the outer array is closed, and the caller gets 0 as the end.
  if (r == 0) return sd_bus_message_exit_container(m) < 0 ? -EBADMSG : 0;
  if (r < 0) return r;
  const char* path = nullptr;
  if ((r = sd_bus_message_read_basic(m, 'o', &path)) < 0) return r;
  // A path that comes twice adds to the same object, and a read that fails below leaves it partly
  // filled.
  BluezObject& object = objects[path];
  if ((r = sd_bus_message_enter_container(m, 'a', "{sa{sv}}")) < 0) return r;
  while ((r = sd_bus_message_enter_container(m, 'e', "sa{sv}")) > 0) {
    const char* interface = nullptr;
    if ((r = sd_bus_message_read_basic(m, 's', &interface)) < 0) return r;
    object.interfaces.insert(interface);
    if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
      const char* name = nullptr;
      if ((r = sd_bus_message_read_basic(m, 's', &name)) < 0) return r;
      if ((r = ReadProperty(m, interface, name, object)) < 0) return r;
      if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    // Closes the property array, then the interface's entry, the inner one first.
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  }
  if (r < 0) return r;
  if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  return 1;
}

std::string FindStrap(const BluezObjects& objects, const std::optional<std::string>& address) {
  for (const auto& [path, object] : objects) {
    if (object.interfaces.count(kDevice) == 0) continue;
    // With an address the connection is not looked at, so the device found may be unconnected;
    // without one, the lowest path wins.
    if (address ? Lower(object.address) == Lower(*address) : object.connected && Offers(object, kHeartRateService)) {
      return path;
    }
  }
  return {};
}

std::string MeasurementOf(const BluezObjects& objects, const std::string& device) {
  const std::string service = ChildWith(objects, kGattService, device, kHeartRateService);
  // An empty service must not be searched under: it would match a characteristic whose parent was
  // never read.
  return service.empty() ? std::string() : ChildWith(objects, kGattCharacteristic, service, kMeasurement);
}

}  // namespace vornak

/*
 * Finds the strap among the objects BlueZ exports, subscribes to its signals and turns each
 * notification into a reading. Attach() reads the object tree into a map, picks a device, follows
 * the parent paths from device to service to characteristic, and starts the notifications. From
 * then on Process() dispatches the bus's messages, and the callbacks pass them to Measured(),
 * DeviceConnected() and ObjectsChanged() on the caller's thread. The last two run Attach() again
 * only while notifying_ is false, so a failed attachment is retried on a signal, not on a timer.
 */
#include "host/heart_rate/bluez_strap.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace vornak {
namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kService = "org.bluez.GattService1";
constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
// Both UUIDs are lower case because they are compared exactly with what Lower() made of BlueZ's.
constexpr std::string_view kHeartRateService = "0000180d-0000-1000-8000-00805f9b34fb";
constexpr std::string_view kMeasurement = "00002a37-0000-1000-8000-00805f9b34fb";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// What GetManagedObjects tells of one object, as far as the strap needs.
struct BluezObject {
  std::set<std::string> interfaces;
  std::string address;  // Device1
  bool connected = false;
  bool paired = false;
  std::vector<std::string> uuids;  // Device1
  std::string uuid;                // GattService1, GattCharacteristic1
  std::string parent;              // GattService1's Device, GattCharacteristic1's Service
};
using BluezObjects = std::map<std::string, BluezObject>;

// A property's variant, read into `object` when the strap needs it, else
// skipped.
int ReadProperty(sd_bus_message* m, const std::string& interface, const std::string& name, BluezObject& object) {
  // The type string is the content expected in the variant, and its first character is the basic
  // type to read. A variant that holds another type gives a negative result, which ends the
  // reading of the whole reply.
  const auto read = [m](const char* type, auto* value) {
    int r = sd_bus_message_enter_container(m, 'v', type);
    if (r < 0) return r;
    r = sd_bus_message_read_basic(m, type[0], value);
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
  };
  const char* text = nullptr;
  // sd-bus writes a boolean as an int, so a bool here would be overrun.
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
  if ((interface == kService || interface == kCharacteristic) && name == "UUID") {
    const int r = read("s", &text);
    if (r >= 0) object.uuid = Lower(text);
    return r;
  }
  if ((interface == kService && name == "Device") || (interface == kCharacteristic && name == "Service")) {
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
    if (r < 0) return r;
    r = sd_bus_message_exit_container(m);
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
  }
  // Even an unwanted value must be consumed, or leaving the dictionary entry in ReadObjects()
  // would fail.
  return sd_bus_message_skip(m, "v");
}

// The reply of GetManagedObjects: a{oa{sa{sv}}}.
int ReadObjects(sd_bus_message* m, BluezObjects& objects) {
  // Enters one container per level of the signature and leaves them in reverse order. Entering
  // gives 0 at the end of an array, which ends that loop, and a negative value on an error, so r
  // is tested again after each loop.
  int r = sd_bus_message_enter_container(m, 'a', "{oa{sa{sv}}}");
  if (r < 0) return r;
  while ((r = sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}")) > 0) {
    const char* path = nullptr;
    if ((r = sd_bus_message_read_basic(m, 'o', &path)) < 0) return r;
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
      if ((r = sd_bus_message_exit_container(m)) < 0) return r;
      if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

bool Offers(const BluezObject& device, std::string_view uuid) {
  return std::find(device.uuids.begin(), device.uuids.end(), uuid) != device.uuids.end();
}

// The path of the object with `interface` whose `parent` is `under` and
// whose UUID is `uuid`; empty when there is none.
std::string ChildWith(const BluezObjects& objects, const char* interface, const std::string& under,
                      std::string_view uuid) {
  // The map is ordered by path, so the lowest path wins when several objects match.
  for (const auto& [path, object] : objects) {
    if (object.interfaces.count(interface) != 0 && object.parent == under && object.uuid == uuid) return path;
  }
  return {};
}

// PropertiesChanged of the characteristic (Value) and of the device
// (Connected): s a{sv} as.
int OnPropertiesChanged(sd_bus_message* m, void* strap, sd_bus_error*) {
  // Both PropertiesChanged matches of Attach() come here, and the interface name tells the
  // characteristic's signal from the device's. Returning 0, even for a message that cannot be
  // read, lets sd-bus go on to its other handlers.
  const char* interface = nullptr;
  int r = sd_bus_message_read_basic(m, 's', &interface);
  if (r < 0) return 0;
  if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return 0;
  while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
    const char* name = nullptr;
    if (sd_bus_message_read_basic(m, 's', &name) < 0) return 0;
    if (std::strcmp(interface, kCharacteristic) == 0 && std::strcmp(name, "Value") == 0) {
      const void* bytes = nullptr;
      std::size_t size = 0;
      if (sd_bus_message_enter_container(m, 'v', "ay") < 0) return 0;
      if (sd_bus_message_read_array(m, 'y', &bytes, &size) < 0) return 0;
      // The bytes belong to the message; Measured() parses them into values of its own before it
      // returns.
      static_cast<BluezStrap*>(strap)->Measured(static_cast<const std::uint8_t*>(bytes), size);
      if (sd_bus_message_exit_container(m) < 0) return 0;
    } else if (std::strcmp(interface, kDevice) == 0 && std::strcmp(name, "Connected") == 0) {
      int connected = 0;
      if (sd_bus_message_enter_container(m, 'v', "b") < 0) return 0;
      if (sd_bus_message_read_basic(m, 'b', &connected) < 0) return 0;
      static_cast<BluezStrap*>(strap)->DeviceConnected(connected != 0);
      if (sd_bus_message_exit_container(m) < 0) return 0;
    } else if (sd_bus_message_skip(m, "v") < 0) {
      return 0;
    }
    if (sd_bus_message_exit_container(m) < 0) return 0;
  }
  return 0;
}

int OnInterfacesAdded(sd_bus_message*, void* strap, sd_bus_error*) {
  static_cast<BluezStrap*>(strap)->ObjectsChanged();
  return 0;
}

// sd-bus reports a failure as a negative errno value and strerror takes a positive one, so -2 is
// looked up as 2. That is the fallback for an error without a message.
std::string ErrorText(const sd_bus_error& error, int r) {
  if (error.message != nullptr) return error.message;
  return std::strerror(r < 0 ? -r : r);
}

}  // namespace

// Owns the connection and its matches. The slots are released before the bus, so that no match
// holding the strap's pointer outlives it. Members still null do no harm, since sd-bus's unref
// functions accept null.
struct BluezStrap::Bus {
  sd_bus* bus = nullptr;
  sd_bus_slot* value = nullptr;
  sd_bus_slot* device = nullptr;
  sd_bus_slot* added = nullptr;
  std::string devicePath;
  ~Bus() {
    sd_bus_slot_unref(value);
    sd_bus_slot_unref(device);
    sd_bus_slot_unref(added);
    sd_bus_flush_close_unref(bus);
  }
};

BluezStrap::BluezStrap(Clock clock, std::optional<std::string> address)
    : clock_(std::move(clock)), address_(std::move(address)), bus_(std::make_unique<Bus>()) {
  const int r = sd_bus_open_system(&bus_->bus);
  if (r < 0) {
    // Null marks the missing bus for Descriptor(), Events() and Process(), which then answer -1, 0
    // and false.
    bus_->bus = nullptr;
    readings_.NoteTrouble(std::string("no heart rate: the system bus cannot be reached (") + std::strerror(-r) + ")");
    return;
  }
  // A strap that comes later, or whose services are resolved later, comes
  // with InterfacesAdded.
  sd_bus_match_signal(bus_->bus, &bus_->added, kBluez, "/", kObjectManager, "InterfacesAdded", OnInterfacesAdded,
                      this);
  // The look comes after the match is in place, so an object added in between is still signalled.
  Attach();
}

BluezStrap::~BluezStrap() = default;

// Called only while notifying_ is false, and sets it only after the last step has succeeded, so an
// early return leaves the next signal free to try again.
bool BluezStrap::Attach() {
  sd_bus_error error{};  // SD_BUS_ERROR_NULL, which is a C compound literal
  sd_bus_message* reply = nullptr;
  int r = sd_bus_call_method(bus_->bus, kBluez, "/", kObjectManager, "GetManagedObjects", &error, &reply, "");
  if (r < 0) {
    readings_.NoteTrouble("no heart rate: BlueZ does not answer (" + ErrorText(error, r) + ")");
    sd_bus_error_free(&error);
    return false;
  }
  BluezObjects objects;
  // The strings are copied into the map, so the reply they came from can be released at once, on
  // failure too.
  r = ReadObjects(reply, objects);
  sd_bus_message_unref(reply);
  if (r < 0) {
    readings_.NoteTrouble("no heart rate: BlueZ's objects cannot be read");
    return false;
  }
  std::string devicePath;
  for (const auto& [path, object] : objects) {
    if (object.interfaces.count(kDevice) == 0) continue;
    // A given address is compared without regard to case, and its device need not be connected
    // yet. Without one, only a connected device that lists the service counts. The first match in
    // path order is taken.
    const bool wanted = address_ ? Lower(object.address) == Lower(*address_) : object.connected && Offers(object, kHeartRateService);
    if (wanted) {
      devicePath = path;
      break;
    }
  }
  if (devicePath.empty()) {
    readings_.NoteTrouble(address_ ? "no heart rate: BlueZ knows no device at " + *address_
                                   : std::string("no heart rate: no Bluetooth heart-rate strap is connected"));
    return false;
  }
  // The map was read before this call, so services that the connection brings are not in it, and
  // the search below can fail until a later signal runs Attach() again.
  if (!objects[devicePath].connected) {
    r = sd_bus_call_method(bus_->bus, kBluez, devicePath.c_str(), kDevice, "Connect", &error, nullptr, "");
    if (r < 0) {
      readings_.NoteTrouble("no heart rate: the strap at " + objects[devicePath].address + " does not connect (" +
                            ErrorText(error, r) + ")");
      sd_bus_error_free(&error);
      return false;
    }
  }
  const std::string service = ChildWith(objects, kService, devicePath, kHeartRateService);
  const std::string characteristic =
      service.empty() ? std::string() : ChildWith(objects, kCharacteristic, service, kMeasurement);
  if (characteristic.empty()) {
    // Perhaps not resolved yet: InterfacesAdded will tell.
    readings_.NoteTrouble("no heart rate: " + objects[devicePath].address + " offers no heart-rate measurement");
    return false;
  }
  // Earlier matches are dropped first; left in place after a reconnection, they would deliver each
  // measurement twice. Setting them to null keeps a released slot from being released again if a
  // new match fails.
  sd_bus_slot_unref(bus_->value);
  sd_bus_slot_unref(bus_->device);
  bus_->value = bus_->device = nullptr;
  // Listening begins before StartNotify, so that the first measurement is not missed.
  sd_bus_match_signal(bus_->bus, &bus_->value, kBluez, characteristic.c_str(), kProperties, "PropertiesChanged",
                      OnPropertiesChanged, this);
  sd_bus_match_signal(bus_->bus, &bus_->device, kBluez, devicePath.c_str(), kProperties, "PropertiesChanged",
                      OnPropertiesChanged, this);
  r = sd_bus_call_method(bus_->bus, kBluez, characteristic.c_str(), kCharacteristic, "StartNotify", &error, nullptr,
                         "");
  if (r < 0) {
    readings_.NoteTrouble("no heart rate: the strap's measurements cannot be started (" + ErrorText(error, r) + ")");
    sd_bus_error_free(&error);
    return false;
  }
  bus_->devicePath = devicePath;
  notifying_ = true;
  return true;
}

int BluezStrap::Descriptor() const { return bus_->bus == nullptr ? -1 : sd_bus_get_fd(bus_->bus); }

short BluezStrap::Events() const {
  if (bus_->bus == nullptr) return 0;
  const int events = sd_bus_get_events(bus_->bus);
  // An error code is no event mask; waiting for input instead still lets the bus wake the host.
  return static_cast<short>(events < 0 ? POLLIN : events);
}

bool BluezStrap::Process() {
  if (bus_->bus == nullptr) return false;
  // One call handles at most one message and several may be queued, so this repeats until nothing
  // is left or an error comes.
  while (sd_bus_process(bus_->bus, nullptr) > 0) {
  }
  return std::exchange(news_, false);
}

void BluezStrap::Measured(const std::uint8_t* bytes, std::size_t size) {
  // A packet that does not parse leaves no reading and no news. One that parses without a usable
  // rate, say 0 beats or no skin contact, is still added, so that RateAt() stops giving the older
  // rate.
  if (const std::optional<HeartRateMeasurement> measurement = ParseHeartRateMeasurement({bytes, size})) {
    readings_.Add(clock_(), *measurement);
    news_ = true;
  }
}

// A loss is reported once, since notifying_ is cleared with it, and clearing it also lets the next
// connection run Attach(). A repeated signal for a state already known changes nothing.
void BluezStrap::DeviceConnected(bool connected) {
  if (!connected && notifying_) {
    notifying_ = false;
    news_ = true;
    readings_.NoteTrouble("the heart-rate strap was lost during the run; the pulse was counted by hand from then on");
  } else if (connected && !notifying_) {
    Attach();
  }
}

void BluezStrap::ObjectsChanged() {
  // InterfacesAdded comes for other BlueZ objects too, and a strap that is already notifying must
  // not be attached again for them.
  if (!notifying_) Attach();
}

}  // namespace vornak

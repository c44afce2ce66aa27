// BlueZ's objects as GetManagedObjects tells them, as far as the strap
// needs them: the devices, their GATT services and characteristics; and
// where among them the strap and its measurement are.
#pragma once

#include <systemd/sd-bus.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vornak {

inline constexpr const char* kBluez = "org.bluez";
inline constexpr const char* kDevice = "org.bluez.Device1";
inline constexpr const char* kGattService = "org.bluez.GattService1";
inline constexpr const char* kGattCharacteristic = "org.bluez.GattCharacteristic1";

struct BluezObject {
  std::set<std::string> interfaces;
  std::string address;  // Device1
  bool connected = false;
  bool paired = false;
  std::vector<std::string> uuids;  // Device1, in lower case
  std::string uuid;                // GattService1, GattCharacteristic1, in lower case
  std::string parent;              // GattService1's Device, GattCharacteristic1's Service
};
using BluezObjects = std::map<std::string, BluezObject>;

// Reads a reply of GetManagedObjects (a{oa{sa{sv}}}) an object at a time,
// so that a BlueZ with hundreds of devices is read across several turns of
// the wait: BeginObjects enters the reply, then each ReadObject reads one
// object into `objects` (1), or finds the end (0). Both give a negative
// errno when the reply is not one of GetManagedObjects.
int BeginObjects(sd_bus_message* reply);
int ReadObject(sd_bus_message* reply, BluezObjects& objects);

// The strap among `objects`: the device at `address` (in any case), or
// without one the first connected device that offers the Heart Rate
// service. Empty when there is none.
std::string FindStrap(const BluezObjects& objects, const std::optional<std::string>& address);

// The path of the strap's heart-rate measurement characteristic (under its
// Heart Rate service); empty while BlueZ shows none (not resolved yet, or
// not there).
std::string MeasurementOf(const BluezObjects& objects, const std::string& device);

}  // namespace vornak

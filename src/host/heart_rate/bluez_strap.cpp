#include "host/heart_rate/bluez_strap.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/heart_rate/internal/bluez_objects.h"

namespace vornak {
namespace {

constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Every device's property changes: a strap that connects, or whose
// services BlueZ has resolved, may be the one looked for.
constexpr const char* kDeviceChanges =
    "type='signal',sender='org.bluez',path_namespace='/org/bluez',interface='org.freedesktop.DBus.Properties',"
    "member='PropertiesChanged',arg0='org.bluez.Device1'";

BluezStrap& StrapOf(void* strap) { return *static_cast<BluezStrap*>(strap); }

// A boolean in a variant.
int ReadFlag(sd_bus_message* m, bool& flag) {
  int value = 0;
  int r = sd_bus_message_enter_container(m, 'v', "b");
  if (r >= 0) r = sd_bus_message_read_basic(m, 'b', &value);
  if (r >= 0) r = sd_bus_message_exit_container(m);
  flag = value != 0;
  return r;
}

// The bytes of a measurement in a variant, handed to the strap.
int ReadMeasurement(sd_bus_message* m, BluezStrap& strap) {
  const void* bytes = nullptr;
  std::size_t size = 0;
  int r = sd_bus_message_enter_container(m, 'v', "ay");
  if (r >= 0) r = sd_bus_message_read_array(m, 'y', &bytes, &size);
  if (r < 0) return r;
  strap.Measured(static_cast<const std::uint8_t*>(bytes), size);
  return sd_bus_message_exit_container(m);
}

// PropertiesChanged (s a{sv} as) of the strap's measurement (Value) and of
// every device (Connected, ServicesResolved). A message that is not what it
// should be is let go.
int OnPropertiesChanged(sd_bus_message* m, void* strap, sd_bus_error*) {
  const char* interface = nullptr;
  if (sd_bus_message_read_basic(m, 's', &interface) < 0) return 0;
  const bool device = std::strcmp(interface, kDevice) == 0;
  const bool characteristic = std::strcmp(interface, kGattCharacteristic) == 0;
  std::optional<bool> connected;
  bool resolved = false;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return 0;
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* name = nullptr;
    if (sd_bus_message_read_basic(m, 's', &name) < 0) return 0;
    int r = 0;
    if (characteristic && std::strcmp(name, "Value") == 0) {
      r = ReadMeasurement(m, StrapOf(strap));
    } else if (device && std::strcmp(name, "Connected") == 0) {
      bool flag = false;
      r = ReadFlag(m, flag);
      connected = flag;
    } else if (device && std::strcmp(name, "ServicesResolved") == 0) {
      r = ReadFlag(m, resolved);
    } else {
      r = sd_bus_message_skip(m, "v");
    }
    if (r < 0 || sd_bus_message_exit_container(m) < 0) return 0;
  }
  if (device && (connected || resolved)) StrapOf(strap).DeviceChanged(sd_bus_message_get_path(m), connected, resolved);
  return 0;
}

int OnInterfacesAdded(sd_bus_message*, void* strap, sd_bus_error*) {
  StrapOf(strap).ObjectsChanged();
  return 0;
}

int OnReply(sd_bus_message* reply, void* strap, sd_bus_error*) {
  StrapOf(strap).Answered(reply);
  return 0;
}

std::string ErrorText(const sd_bus_error& error) {
  if (error.message != nullptr) return error.message;
  return error.name != nullptr ? error.name : "no reason given";
}

}  // namespace

struct BluezStrap::Bus {
  sd_bus* bus = nullptr;
  sd_bus_slot* added = nullptr;    // InterfacesAdded
  sd_bus_slot* devices = nullptr;  // every device's changes
  sd_bus_slot* value = nullptr;    // the strap's measurements
  sd_bus_slot* call = nullptr;     // the call in flight
  // A reply of GetManagedObjects being read, and what it told so far.
  sd_bus_message* reading = nullptr;
  BluezObjects objects;
  ~Bus() {
    // Closed first, so that letting go of the matches and of a call sends
    // nothing; and without a flush, which would wait on the bus.
    if (bus != nullptr) sd_bus_close(bus);
    for (sd_bus_slot* slot : {added, devices, value, call}) sd_bus_slot_unref(slot);
    sd_bus_message_unref(reading);
    sd_bus_unref(bus);
  }
};

BluezStrap::BluezStrap(Clock clock, std::optional<std::string> address)
    : clock_(std::move(clock)), address_(std::move(address)), bus_(std::make_unique<Bus>()) {
  // The connection is made and authenticated as Process() runs; calls made
  // before then wait in its queue.
  const int r = sd_bus_open_system(&bus_->bus);
  if (r < 0) {
    bus_->bus = nullptr;
    readings_.NoteUnread(std::string("no heart rate: the system bus cannot be reached (") + std::strerror(-r) + ")");
    return;
  }
  // The matches, too, are asked for without waiting for the bus daemon's
  // answer; one it refuses closes the connection, which Process() tells.
  sd_bus_match_signal_async(bus_->bus, &bus_->added, kBluez, "/", kObjectManager, "InterfacesAdded", OnInterfacesAdded,
                            nullptr, this);
  sd_bus_add_match_async(bus_->bus, &bus_->devices, kDeviceChanges, OnPropertiesChanged, nullptr, this);
  Look();
}

BluezStrap::~BluezStrap() = default;

int BluezStrap::Descriptor() const {
  if (bus_->bus == nullptr) return -1;
  const int fd = sd_bus_get_fd(bus_->bus);
  return fd < 0 ? -1 : fd;
}

short BluezStrap::Events() const {
  if (bus_->bus == nullptr) return 0;
  const int events = sd_bus_get_events(bus_->bus);
  // An error code is no event mask; waiting for input instead still lets the bus wake the host.
  return static_cast<short>(events < 0 ? POLLIN : events);
}

WatchedInput BluezStrap::AsWatchedInput() {
  return WatchedInput{[this] { return Descriptor(); }, [this] { return Events(); },
                      [this](std::optional<Nanoseconds> deadline) { return Process(deadline); }};
}

WatchedTake BluezStrap::Process(std::optional<Nanoseconds> deadline) {
  WatchedTake take;
  if (bus_->bus != nullptr) {
    const Nanoseconds start = clock_();
    if (step_ == Step::kWaiting && retryAt_ && start >= *retryAt_) Look();
    const Nanoseconds stop = std::min(deadline.value_or(start + kProcessSlice), start + kProcessSlice);
    // One message or one of BlueZ's objects a turn, each handled in well
    // under a millisecond: the clock is looked at before every one.
    for (;;) {
      if (clock_() >= stop) {
        take.more = true;
        break;
      }
      if (bus_->reading != nullptr) {
        ReadOneObject();
        continue;
      }
      const int r = sd_bus_process(bus_->bus, nullptr);
      if (r < 0) BusLost(r);
      if (r <= 0) break;
    }
  }
  take.news = std::exchange(news_, false);
  return take;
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

void BluezStrap::DeviceChanged(const std::string& path, std::optional<bool> connected, bool servicesResolved) {
  if (connected == false && path == strapPath_) {
    if (step_ == Step::kNotifying) {
      readings_.NoteLost(clock_());
      news_ = true;
      step_ = Step::kWaiting;
    } else if (step_ == Step::kStarting) {
      // Its notifications cannot start now: looked for again when it is back.
      sd_bus_slot_unref(std::exchange(bus_->call, nullptr));
      step_ = Step::kWaiting;
      Rest();
    }
    return;
  }
  if (connected == true || servicesResolved) ObjectsChanged();
}

void BluezStrap::ObjectsChanged() {
  if (step_ != Step::kNotifying) Look();
}

void BluezStrap::Look() {
  if (bus_->call != nullptr || bus_->reading != nullptr) {
    lookAgain_ = true;
    return;
  }
  lookAgain_ = false;
  retryAt_.reset();
  Call(Step::kLooking, "/", kObjectManager, "GetManagedObjects", kCallTimeout_us);
}

void BluezStrap::Call(Step step, const std::string& path, const char* interface, const char* member,
                      std::uint64_t timeout_us) {
  sd_bus_message* call = nullptr;
  int r = sd_bus_message_new_method_call(bus_->bus, &call, kBluez, path.c_str(), interface, member);
  if (r >= 0) r = sd_bus_call_async(bus_->bus, &bus_->call, call, OnReply, this, timeout_us);
  sd_bus_message_unref(call);
  if (r < 0) {
    bus_->call = nullptr;
    Failed(std::string("no heart rate: BlueZ cannot be asked (") + std::strerror(-r) + ")");
    return;
  }
  step_ = step;
}

void BluezStrap::Answered(sd_bus_message* reply) {
  sd_bus_slot_unref(std::exchange(bus_->call, nullptr));
  const Step step = std::exchange(step_, Step::kWaiting);
  if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
    const std::string why = " (" + ErrorText(*error) + ")";
    if (step == Step::kLooking) Failed("no heart rate: BlueZ does not answer" + why);
    if (step == Step::kConnecting) Failed("no heart rate: the strap at " + strapAddress_ + " does not connect" + why);
    if (step == Step::kStarting) Failed("no heart rate: the strap's measurements cannot be started" + why);
    return;
  }
  if (step == Step::kLooking) StartReading(reply);
  if (step == Step::kConnecting) Connected();
  if (step == Step::kStarting) Started();
}

void BluezStrap::StartReading(sd_bus_message* reply) {
  if (BeginObjects(reply) < 0) {
    Failed("no heart rate: BlueZ's objects cannot be read");
    return;
  }
  step_ = Step::kLooking;
  bus_->reading = sd_bus_message_ref(reply);
  bus_->objects.clear();
}

void BluezStrap::ReadOneObject() {
  const int r = ReadObject(bus_->reading, bus_->objects);
  if (r > 0) return;
  bus_->reading = sd_bus_message_unref(bus_->reading);
  const BluezObjects objects = std::move(bus_->objects);
  bus_->objects.clear();
  step_ = Step::kWaiting;
  if (r < 0) {
    Failed("no heart rate: BlueZ's objects cannot be read");
  } else {
    Found(objects);
  }
}

void BluezStrap::Found(const BluezObjects& objects) {
  const std::string device = FindStrap(objects, address_);
  if (device.empty()) {
    readings_.NoteUnread(address_ ? "no heart rate: BlueZ knows no device at " + *address_
                                  : std::string("no heart rate: no Bluetooth heart-rate strap is connected"));
    Rest();
    return;
  }
  const BluezObject& strap = objects.at(device);
  strapPath_ = device;
  strapAddress_ = strap.address;
  if (!strap.connected) {
    Call(Step::kConnecting, device, kDevice, "Connect", kConnectTimeout_us);
    return;
  }
  const std::string measurement = MeasurementOf(objects, device);
  if (measurement.empty()) {
    // Perhaps not resolved yet: InterfacesAdded will tell.
    readings_.NoteUnread("no heart rate: " + strap.address + " offers no heart-rate measurement");
    Rest();
    return;
  }
  Subscribe(measurement);
  Call(Step::kStarting, measurement, kGattCharacteristic, "StartNotify", kCallTimeout_us);
}

void BluezStrap::Connected() {
  // Its services, when BlueZ has not resolved them yet, come with
  // InterfacesAdded.
  Look();
}

void BluezStrap::Started() {
  step_ = Step::kNotifying;
  lookAgain_ = false;
  readings_.NoteRead(clock_());
  news_ = true;
}

void BluezStrap::Failed(const std::string& line) {
  readings_.NoteUnread(line);
  retryAt_ = clock_() + kRetryDelay;
  Rest();
}

void BluezStrap::Rest() {
  if (lookAgain_) Look();
}

void BluezStrap::Subscribe(const std::string& characteristic) {
  // Asked for before StartNotify on the same connection, the match is in
  // place before the first notification is sent.
  sd_bus_slot_unref(std::exchange(bus_->value, nullptr));
  sd_bus_match_signal_async(bus_->bus, &bus_->value, kBluez, characteristic.c_str(), kProperties, "PropertiesChanged",
                            OnPropertiesChanged, nullptr, this);
}

void BluezStrap::BusLost(int error) {
  if (step_ == Step::kNotifying) {
    readings_.NoteLost(clock_());
    news_ = true;
  }
  readings_.NoteUnread(std::string("no heart rate: the system bus was lost (") + std::strerror(-error) + ")");
  step_ = Step::kWaiting;
  retryAt_.reset();
  bus_ = std::make_unique<Bus>();
}

}  // namespace vornak

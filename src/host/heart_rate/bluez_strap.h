// A Bluetooth LE heart-rate strap through BlueZ's D-Bus API on the system
// bus (sd-bus): the device that offers the Heart Rate service (0x180D), or
// the one at a given address, its measurement characteristic (0x2A37)
// notifying, each notification parsed into the readings that the program
// asks (host/heart_rate_readings.h). Nothing here blocks or runs on a thread
// of its own: every call to BlueZ is asynchronous, with a timeout of its
// own, and its reply is handled like any news when the host calls Process()
// in its wait; the host waits on Descriptor() with its other inputs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/heart_rate_readings.h"
#include "host/watched_input.h"

struct sd_bus_message;

namespace vornak {

struct BluezObject;
using BluezObjects = std::map<std::string, BluezObject>;

class BluezStrap final : public HeartRateSource {
 public:
  // The host's clock, for the instants of the readings and the deadlines.
  using Clock = std::function<Nanoseconds()>;

  // How long a call to BlueZ is waited for: longer than a slow strap's
  // StartNotify takes, well short of sd-bus's 25 s; a Connect, which waits
  // for the strap's radio, longer. A call that runs out is trouble, tried
  // again after kRetryDelay or on BlueZ's next news.
  static constexpr std::uint64_t kCallTimeout_us = 10'000'000;
  static constexpr std::uint64_t kConnectTimeout_us = 30'000'000;
  static constexpr Nanoseconds kRetryDelay{5'000'000'000};
  // The longest one Process() handles messages, whatever its deadline: a
  // flood of them never keeps the host from its keys and its screen.
  static constexpr Nanoseconds kProcessSlice{2'000'000};

  // Where the client stands. Only kLooking, kConnecting and kStarting have
  // a call in flight (kLooking: or its reply being read), and never two.
  enum class Step : std::uint8_t {
    kWaiting,     // for BlueZ's news of a strap, or for the retry's time
    kLooking,     // GetManagedObjects: is the strap there, and its measurement?
    kConnecting,  // Connect: the strap at the address, paired, not connected
    kStarting,    // StartNotify of its measurement
    kNotifying,   // its measurements come
  };

  // Connects to the system bus and starts looking for the strap: a
  // connected device with the Heart Rate service, or the device at
  // `address` (connecting to it when it is paired but not connected). It
  // returns at once. A strap that comes later is taken when it comes; what
  // fails meanwhile is kept for Trouble(), and the program runs as without
  // a strap while there is none.
  BluezStrap(Clock clock, std::optional<std::string> address);
  ~BluezStrap() override;
  BluezStrap(const BluezStrap&) = delete;
  BluezStrap& operator=(const BluezStrap&) = delete;

  // The bus's descriptor and the poll(2) events to wait for on it; -1 when
  // there is no bus.
  int Descriptor() const;
  short Events() const;
  // Handles what the bus has (notifications, a strap lost or back, the
  // replies of the calls), until `deadline` (host clock; none: no deadline)
  // or kProcessSlice, whichever comes first; what is left waits for the
  // next call, which `more` asks for. Called before every wait (what the bus
  // has read already wakes no poll) and when the descriptor is ready.
  WatchedTake Process(std::optional<Nanoseconds> deadline);
  // The strap as a real host's wait watches it (RealHost::Watch); valid
  // while the strap lives.
  WatchedInput AsWatchedInput();
  bool Notifying() const { return step_ == Step::kNotifying; }

  std::optional<std::int16_t> RateAt(Nanoseconds now) override { return readings_.RateAt(now); }
  std::optional<double> BeatsBetween(Nanoseconds from, Nanoseconds to) override {
    return readings_.BeatsBetween(from, to);
  }
  std::string Trouble() override { return readings_.Trouble(); }

  // For the bus's callbacks.
  void Measured(const std::uint8_t* bytes, std::size_t size);
  // A device's Connected (when told) or ServicesResolved changed.
  void DeviceChanged(const std::string& path, std::optional<bool> connected, bool servicesResolved);
  void ObjectsChanged();
  // The reply (or the error, or the timeout) of the call in flight.
  void Answered(sd_bus_message* reply);

 private:
  struct Bus;
  // Starts `member` as `step`; a message that cannot be sent is a failed
  // call.
  void Call(Step step, const std::string& path, const char* interface, const char* member, std::uint64_t timeout_us);
  // Asks BlueZ for its objects, now or once the call in flight is over.
  void Look();
  // What each call's answer leads to. BlueZ's objects are read one a turn
  // of Process(), and what they hold is found when all are read.
  void StartReading(sd_bus_message* reply);
  void ReadOneObject();
  void Found(const BluezObjects& objects);
  void Connected();
  void Started();
  // A call that erred or ran out: noted, and tried again later.
  void Failed(const std::string& line);
  // No call in flight: looks again at once when news came meanwhile.
  void Rest();
  void Subscribe(const std::string& characteristic);
  void BusLost(int error);

  bool news_ = false;  // since Process() last returned
  Clock clock_;
  std::optional<std::string> address_;
  std::unique_ptr<Bus> bus_;
  HeartRateReadings readings_;
  Step step_ = Step::kWaiting;
  bool lookAgain_ = false;              // news came while a call was in flight
  std::optional<Nanoseconds> retryAt_;  // after a call that failed
  std::string strapPath_;               // the device being connected or read
  std::string strapAddress_;
};

}  // namespace vornak

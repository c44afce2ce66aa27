// A Bluetooth LE heart-rate strap through BlueZ's D-Bus API on the system
// bus (sd-bus): the device that offers the Heart Rate service (0x180D), or
// the one at a given address, its measurement characteristic (0x2A37)
// notifying, each notification parsed into the readings that the program
// asks (host/heart_rate_readings.h). Nothing here blocks or runs on a thread
// of its own: the host waits on Descriptor() with its other inputs and calls
// Process() when it is ready.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/heart_rate_readings.h"

namespace vornak {

class BluezStrap final : public HeartRateSource {
 public:
  // The host's clock, for the instants of the readings.
  using Clock = std::function<Nanoseconds()>;

  // Connects to the system bus and looks for the strap: a connected device
  // with the Heart Rate service, or the device at `address` (connecting to it
  // when it is paired but not connected). What fails is kept for Trouble();
  // the strap then gives no readings, and the program runs as without one.
  BluezStrap(Clock clock, std::optional<std::string> address);
  ~BluezStrap() override;
  BluezStrap(const BluezStrap&) = delete;
  BluezStrap& operator=(const BluezStrap&) = delete;

  // The bus's descriptor and the poll(2) events to wait for on it; -1 when
  // there is no bus.
  int Descriptor() const;
  short Events() const;
  // Handles what the bus has: notifications, a strap lost or back. Called
  // before every wait (what a call read along with its reply is held inside
  // and wakes no poll) and when the descriptor is ready. True when that
  // brought news: a measurement, or the strap lost or back.
  bool Process();
  // Whether a strap's measurements are being notified.
  bool Notifying() const { return notifying_; }

  std::optional<std::int16_t> RateAt(Nanoseconds now) override { return readings_.RateAt(now); }
  std::optional<double> BeatsBetween(Nanoseconds from, Nanoseconds to) override {
    return readings_.BeatsBetween(from, to);
  }
  std::string Trouble() override { return readings_.Trouble(); }

  // For the bus's callbacks.
  void Measured(const std::uint8_t* bytes, std::size_t size);
  void DeviceConnected(bool connected);
  void ObjectsChanged();

 private:
  struct Bus;
  // Finds the strap and starts its notifications; false with the trouble
  // noted.
  bool Attach();

  bool news_ = false;  // since Process() last returned
  Clock clock_;
  std::optional<std::string> address_;
  std::unique_ptr<Bus> bus_;
  HeartRateReadings readings_;
  bool notifying_ = false;
};

}  // namespace vornak

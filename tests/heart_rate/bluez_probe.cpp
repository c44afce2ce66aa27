// vornak_bluez_probe [--address ADDRESS] SECONDS: the BlueZ strap client
// on the system bus (DBUS_SYSTEM_BUS_ADDRESS) for SECONDS, waiting on its
// descriptor as a host does. Prints "rate N" (or "rate --") each time the
// rate it gives changes, then "beats B" for the last 5 s, "notifying 0|1"
// and "trouble: ..." when there was any. For the strap's tests against a
// mock BlueZ.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/boot_clock.h"
#include "host/heart_rate/bluez_strap.h"

int main(int argc, char** argv) {
  std::optional<std::string> address;
  int at = 1;
  if (argc > 2 && std::string(argv[1]) == "--address") {
    address = argv[2];
    at = 3;
  }
  if (at >= argc) {
    std::fprintf(stderr, "usage: vornak_bluez_probe [--address ADDRESS] SECONDS\n");
    return 64;
  }
  const double seconds = std::atof(argv[at]);
  const vornak::Nanoseconds origin = vornak::BootTimeNow();
  const auto now = [origin] { return vornak::BootTimeNow() - origin; };
  vornak::BluezStrap strap(now, address);
  const vornak::Nanoseconds end(static_cast<std::int64_t>(seconds * 1e9));
  std::optional<std::int16_t> shown;
  bool first = true;
  while (now() < end) {
    // What the bus holds already (read while a call waited for its reply)
    // wakes no poll: it is handled first, as a host does before it waits.
    strap.Process();
    const std::optional<std::int16_t> rate = strap.RateAt(now());
    if (first || rate != shown) {
      std::printf(rate ? "rate %d\n" : "rate --\n", rate.value_or(0));
      std::fflush(stdout);
      shown = rate;
      first = false;
    }
    pollfd fd{strap.Descriptor(), strap.Events(), 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now()).count();
    const int wait = static_cast<int>(std::min<long long>(left, 100));
    if (fd.fd >= 0) {
      if (poll(&fd, 1, wait) > 0) strap.Process();
    } else {
      poll(nullptr, 0, wait);
    }
  }
  const vornak::Nanoseconds five{5'000'000'000};
  if (const std::optional<double> beats = strap.BeatsBetween(now() - five, now())) std::printf("beats %.1f\n", *beats);
  std::printf("notifying %d\n", strap.Notifying() ? 1 : 0);
  if (!strap.Trouble().empty()) std::printf("trouble: %s\n", strap.Trouble().c_str());
  return 0;
}

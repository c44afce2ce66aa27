// vornak_bluez_probe [--address ADDRESS] SECONDS: the BlueZ strap client
// on the system bus (DBUS_SYSTEM_BUS_ADDRESS) for SECONDS, waiting on its
// descriptor as a host does: in waits of kWait_ms each, every one with its
// deadline. Prints "started in T ms" (the client's construction), "rate N"
// (or "rate --") each time the rate it gives changes, then "beats B" for
// the last 5 s, "notifying 0|1", "latest wait T ms" (the most any wait
// ended after its deadline) and "trouble: ..." when there was any. For the
// strap's tests against a mock BlueZ.
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/boot_clock.h"
#include "host/heart_rate/bluez_strap.h"

namespace {

using vornak::Nanoseconds;

// About a frame: shorter than any wait of the program's pace.
constexpr Nanoseconds kWait{20'000'000};

double Milliseconds(Nanoseconds span) { return static_cast<double>(span.count()) / 1e6; }

timespec TimespecOf(Nanoseconds span) {
  const std::int64_t ns = std::max<std::int64_t>(span.count(), 0);
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// One wait until `deadline`, as the hosts' wait does it: the strap's bus is
// handled before every block (what it holds already wakes no poll) and
// whenever its descriptor is ready.
void WaitUntil(vornak::BluezStrap& strap, Nanoseconds deadline, const vornak::BluezStrap::Clock& now) {
  for (;;) {
    const vornak::StrapTake take = strap.Process(deadline);
    const Nanoseconds at = now();
    if (at >= deadline) return;
    pollfd fd{strap.Descriptor(), strap.Events(), 0};
    // With more held, the block only looks: nothing must wait behind it.
    const timespec timeout = TimespecOf(take.more ? Nanoseconds{0} : deadline - at);
    ppoll(fd.fd >= 0 ? &fd : nullptr, fd.fd >= 0 ? 1 : 0, &timeout, nullptr);
  }
}

}  // namespace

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
  const Nanoseconds origin = vornak::BootTimeNow();
  const vornak::BluezStrap::Clock now = [origin] { return vornak::BootTimeNow() - origin; };
  vornak::BluezStrap strap(now, address);
  std::printf("started in %.1f ms\n", Milliseconds(now()));
  const Nanoseconds end(static_cast<std::int64_t>(seconds * 1e9));
  std::optional<std::int16_t> shown;
  bool first = true;
  Nanoseconds latest{0};
  while (now() < end) {
    const std::optional<std::int16_t> rate = strap.RateAt(now());
    if (first || rate != shown) {
      std::printf(rate ? "rate %d\n" : "rate --\n", rate.value_or(0));
      std::fflush(stdout);
      shown = rate;
      first = false;
    }
    const Nanoseconds deadline = std::min(now() + kWait, end);
    WaitUntil(strap, deadline, now);
    latest = std::max(latest, now() - deadline);
  }
  const Nanoseconds five{5'000'000'000};
  if (const std::optional<double> beats = strap.BeatsBetween(now() - five, now())) std::printf("beats %.1f\n", *beats);
  std::printf("notifying %d\n", strap.Notifying() ? 1 : 0);
  std::printf("latest wait %.3f ms\n", Milliseconds(latest));
  if (!strap.Trouble().empty()) std::printf("trouble: %s\n", strap.Trouble().c_str());
  return 0;
}

// vornak_bluez_probe [--address ADDRESS] SECONDS: the BlueZ strap client
// on the system bus (DBUS_SYSTEM_BUS_ADDRESS) for SECONDS, watched by a
// real host's wait (RealHost, with a block on the strap's descriptor alone,
// as the terminal's has beside its own) in waits of kWait each, every one
// with its deadline. Prints "started in T ms" (the client's construction),
// "rate N" (or "rate --") each time the rate it gives changes, then "beats
// B" for the last 5 s, "notifying 0|1", "latest wait T ms" (the most any
// wait ended after its deadline) and "trouble: ..." when there was any. For
// the strap's tests against a mock BlueZ.
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "host/heart_rate/bluez_strap.h"
#include "host/real_host.h"

namespace {

using vornak::Nanoseconds;

// About a frame: shorter than any wait of the program's pace.
constexpr Nanoseconds kWait{20'000'000};

double Milliseconds(Nanoseconds span) { return static_cast<double>(span.count()) / 1e6; }

timespec TimespecOf(Nanoseconds span) {
  const std::int64_t ns = std::max<std::int64_t>(span.count(), 0);
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

std::unique_ptr<vornak::SpeakerOutput> NoSpeaker(Nanoseconds, std::string&) { return nullptr; }

// A real host without a screen, keys or sound: its wait blocks on the
// watched input alone.
class ProbeHost final : public vornak::RealHost {
 public:
  ProbeHost() : RealHost(NoSpeaker) {}
  void Present(const vornak::VideoMemory&) override {}
  void RingBell() override {}
  void Shutdown(int) override { StartClosing(); }

 private:
  void SetWaiting(bool) override {}
  void TakeSignals() override {}
  Nanoseconds ShowDue() override { return Now(); }
  void Block(std::optional<Nanoseconds> deadline, Nanoseconds now) override {
    pollfd watched = WatchedPoll();
    const timespec timeout = TimespecOf(deadline.value_or(now + kWait) - now);
    if (ppoll(&watched, 1, &timeout, nullptr) > 0) TakeWatched(watched);
  }
};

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
  ProbeHost host;
  vornak::BluezStrap strap([&host] { return host.Now(); }, address);
  std::printf("started in %.1f ms\n", Milliseconds(host.Now()));
  // As the program's main watches it.
  host.Watch(strap.AsWatchedInput());
  const Nanoseconds end(static_cast<std::int64_t>(seconds * 1e9));
  std::optional<std::int16_t> shown;
  bool first = true;
  Nanoseconds latest{0};
  Nanoseconds deadline{0};
  bool waiting = false;  // news ended a wait early: the next one keeps its deadline
  while (host.Now() < end) {
    const std::optional<std::int16_t> rate = strap.RateAt(host.Now());
    if (first || rate != shown) {
      std::printf(rate ? "rate %d\n" : "rate --\n", rate.value_or(0));
      std::fflush(stdout);
      shown = rate;
      first = false;
    }
    if (!waiting) deadline = std::min(host.Now() + kWait, end);
    waiting = host.WaitEvent(deadline).kind != vornak::HostEventKind::kTimeout;
    if (!waiting) latest = std::max(latest, host.Now() - deadline);
  }
  host.Watch(std::nullopt);
  const Nanoseconds five{5'000'000'000};
  if (const std::optional<double> beats = strap.BeatsBetween(host.Now() - five, host.Now())) {
    std::printf("beats %.1f\n", *beats);
  }
  std::printf("notifying %d\n", strap.Notifying() ? 1 : 0);
  std::printf("latest wait %.3f ms\n", Milliseconds(latest));
  if (!strap.Trouble().empty()) std::printf("trouble: %s\n", strap.Trouble().c_str());
  return 0;
}

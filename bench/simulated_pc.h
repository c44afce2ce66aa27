// What the timing benchmarks share: a PC on the simulated host, on the
// virtual clock or on the real one (every wait then a real blocking wait on
// the real hosts' clock), and the lateness samples they report.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <vector>

#include "host/sim/script_driver.h"
#include "host/sim/sim_host.h"
#include "platform/pc.h"

namespace vornak::bench {

class SimulatedPc {
 public:
  explicit SimulatedPc(bool realtime) : host_(sim_, Options(realtime)), pc_(host_, Font{}, Font{}) {}
  Pc& pc() { return pc_; }
  Host& host() { return host_; }
  const SimHost& sim() const { return sim_; }

 private:
  ScriptOptions Options(bool realtime) {
    ScriptOptions options;
    options.script = ParseScript("wait 1000000").commands;  // no keys: every wait runs to its deadline
    options.out = &output_;
    options.realtime = realtime;
    return options;
  }

  std::ostringstream output_;
  SimHost sim_;
  ScriptDriver host_;
  Pc pc_;
};

// Lateness samples in microseconds.
class Lateness {
 public:
  void Add(Nanoseconds late) { samples_.push_back(static_cast<double>(late.count()) / 1e3); }
  double Percentile(double share) {
    if (samples_.empty()) return 0;
    std::sort(samples_.begin(), samples_.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples_.size())));
    return samples_[std::clamp<std::size_t>(rank, 1, samples_.size()) - 1];
  }
  double count() const { return static_cast<double>(samples_.size()); }

 private:
  std::vector<double> samples_;
};

}  // namespace vornak::bench

// How late the program goes on after the waits it times everything with, on
// the real clock, over thousands of waits each, so that a percentile means
// something (a workout waits only a few hundred times a minute). The PC runs
// on the simulated host in its realtime mode, so every wait is a real
// blocking wait on the real hosts' clock.
//
//   build/bench/vornak_wait_lateness_bench          # about three minutes
//
// - tone waits: a run of tones of two service periods each, every request
//   waiting until the one before is in its last period (the wait of every
//   tone of the workout), measured from the period at which it may go on;
// - tick waits: waits that end on a tick of the PC's clock (the waits of the
//   sleeps, the half strokes and the rests), measured from the tick.
// Aim: the 99th percentile of each under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/pc.h"
#include "simulated_pc.h"
#include "platform/sound/clock_ticks.h"
#include "platform/sound/tone_queue.h"

namespace vornak {
namespace {

using bench::Lateness;
using bench::SimulatedPc;

// Two service periods (2048 timer cycles each) of a tone tick of 33.
constexpr double kTwoPeriods = 2.0 / 33.0;

void ToneWaits(SimulatedPc& bench, double seconds, Lateness& late) {
  Pc& pc = bench.pc();
  const auto until = bench.host().Now() + std::chrono::duration_cast<Nanoseconds>(std::chrono::duration<double>(seconds));
  while (bench.host().Now() < until) {
    const TimerCycles ideal = ToneRequestGoOn(pc);
    const bool waits = ideal > pc.Now();
    QueueTone(pc, 1000, kTwoPeriods);
    if (waits) late.Add(bench.host().Now() - TimeOfCycle(ideal));
  }
  QueueTone(pc, 1000, 0);  // the stop
}

void TickWaits(SimulatedPc& bench, int waits, Lateness& late) {
  Pc& pc = bench.pc();
  for (int k = 0; k < waits; ++k) {
    const TimerCycles tick = ClockTickInstant(ClockTicksAt(pc.Now()) + 1);
    // As a sleep waits: on until the deadline, a host that comes back early
    // waits again.
    while (pc.Wait(tick) == Wake::kDeadline && pc.Now() < tick) {
    }
    late.Add(bench.host().Now() - TimeOfCycle(tick));
  }
}

void BM_RealtimeWaitLateness(benchmark::State& state) {
  const auto seconds = static_cast<double>(state.range(0));
  Lateness tones;
  Lateness ticks;
  for (auto _ : state) {
    SimulatedPc bench(true);
    // Half the time each, in turns of a few seconds.
    const int turns = static_cast<int>(seconds / 10.0);
    for (int turn = 0; turn < turns; ++turn) {
      ToneWaits(bench, 5.0, tones);
      TickWaits(bench, 91, ticks);  // 5 s of ticks
    }
  }
  state.counters["tone_waits"] = tones.count();
  state.counters["tone_late_p50_us"] = tones.Percentile(0.50);
  state.counters["tone_late_p99_us"] = tones.Percentile(0.99);
  state.counters["tone_late_max_us"] = tones.Percentile(1.0);
  state.counters["tick_waits"] = ticks.count();
  state.counters["tick_late_p50_us"] = ticks.Percentile(0.50);
  state.counters["tick_late_p99_us"] = ticks.Percentile(0.99);
  state.counters["tick_late_max_us"] = ticks.Percentile(1.0);
}
BENCHMARK(BM_RealtimeWaitLateness)->Arg(180)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vornak

BENCHMARK_MAIN();

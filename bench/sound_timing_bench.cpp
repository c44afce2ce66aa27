// How well the tone waits and the sleeps keep to their instants on the real
// clock, and what they cost. The PC runs on the simulated host in its
// realtime mode, so every wait is a real blocking wait on the real hosts' clock.
//
//   build-dev/bench/vornak_sound_bench                       # both, about a minute
//   build-dev/bench/vornak_sound_bench --benchmark_filter=Virtual
//
// Lateness: from the ideal instant (the tick at which a waiting tone request
// may go on, the tick that ends a sleep) to the program going on; a minute
// of the workout holds only a few hundred such waits, so bench/run takes its
// lateness rows from vornak_wait_lateness_bench, which times thousands.
// Processor time: what the minute of tones and sleeps costs the process, as
// a share of one core. Aim: under 1 %.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/pc.h"
#include "simulated_pc.h"
#include "platform/sound/sleep.h"
#include "platform/sound/tone_queue.h"

namespace vornak {
namespace {

using bench::Lateness;
using bench::SimulatedPc;

// A request that has to wait is measured against the tick it waits for.
void TimedQueueTone(SimulatedPc& bench, std::int16_t frequency, double length, Lateness& late) {
  Pc& pc = bench.pc();
  const TimerCycles ideal = ToneRequestGoOn(pc);
  const bool waits = ideal > pc.Now();
  QueueTone(pc, frequency, length);
  if (waits) late.Add(bench.host().Now() - TimeOfCycle(ideal));
}

void TimedSleep(SimulatedPc& bench, std::int32_t seconds, Lateness& late) {
  Pc& pc = bench.pc();
  const std::optional<TimerCycles> ideal = SleepDeadline(pc.Now(), seconds);
  SleepSeconds(pc, seconds);
  late.Add(bench.host().Now() - TimeOfCycle(*ideal));
}

// What the workout does, one step at a time: a countdown's double beeps cut
// by a stop, half strokes of a tone and a sleep, pulse beats, and a run of
// short tones (a wait every tone tick, for plenty of samples).
void WorkoutStep(SimulatedPc& bench, int step, Lateness& tones, Lateness& sleeps) {
  switch (step % 4) {
    case 0:
      for (int pair = 0; pair < 6; ++pair) {
        TimedQueueTone(bench, 1000, 10, tones);
        TimedQueueTone(bench, 500, 10, tones);
      }
      QueueTone(bench.pc(), 32767, 0);
      break;
    case 1:
      for (int half = 0; half < 4; ++half) {
        TimedQueueTone(bench, half % 2 == 0 ? 200 : 100, 5, tones);
        TimedSleep(bench, 1, sleeps);
      }
      break;
    case 2:
      for (int beat = 0; beat < 3; ++beat) {
        TimedQueueTone(bench, 100, 1, tones);
        TimedSleep(bench, 1, sleeps);
      }
      TimedSleep(bench, 2, sleeps);
      break;
    default:
      for (int tone = 0; tone < 40; ++tone) TimedQueueTone(bench, 1000, 1, tones);
      QueueTone(bench.pc(), 100, 0);
      break;
  }
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_RealtimeTonesAndSleeps(benchmark::State& state) {
  const auto seconds = static_cast<double>(state.range(0));
  Lateness tones;
  Lateness sleeps;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    SimulatedPc bench(true);
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int step = 0; std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() < seconds;
         ++step) {
      WorkoutStep(bench, step, tones, sleeps);
    }
    QueueTone(bench.pc(), 100, 0);
    cpu += ProcessCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  state.counters["tone_waits"] = tones.count();
  state.counters["tone_late_p50_us"] = tones.Percentile(0.50);
  state.counters["tone_late_p99_us"] = tones.Percentile(0.99);
  state.counters["tone_late_max_us"] = tones.Percentile(1.0);
  state.counters["sleeps"] = sleeps.count();
  state.counters["sleep_late_p50_us"] = sleeps.Percentile(0.50);
  state.counters["sleep_late_p99_us"] = sleeps.Percentile(0.99);
  state.counters["sleep_late_max_us"] = sleeps.Percentile(1.0);
  state.counters["cpu_percent_of_core"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_RealtimeTonesAndSleeps)->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// The work of the tone service itself, without any real waiting: one
// countdown of six double beeps and a stop on the virtual clock.
void BM_VirtualCountdown(benchmark::State& state) {
  for (auto _ : state) {
    SimulatedPc bench(false);
    for (int pair = 0; pair < 6; ++pair) {
      QueueTone(bench.pc(), 1000, 10);
      QueueTone(bench.pc(), 500, 10);
    }
    QueueTone(bench.pc(), 32767, 0);
    benchmark::DoNotOptimize(bench.sim().tones().data());
  }
}
BENCHMARK(BM_VirtualCountdown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vornak

BENCHMARK_MAIN();

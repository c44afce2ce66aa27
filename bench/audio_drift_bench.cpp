// The speaker stream against a sound device whose clock drifts, over an hour
// of workout tones: whether it follows the host's clock without a skip.
//
//   build-dev/bench/vornak_audio_drift_bench       # a few seconds
//
// Figures, for a device 100 ppm fast and 100 ppm slow:
//   largest_step: the largest change between two samples; aim: no more than
//     edge_step, what the square wave's own band-limited edges make;
//   edge_shift_samples: how far an edge inside a tone falls from half a
//     period after the one before it; a skipped sample moves it by one;
//   onset_error_ms: the last tone's onset against the stream's constant
//     delay; aim: under 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "support/drifting_device.h"

namespace vornak {
namespace {

void BM_DriftingDeviceHour(benchmark::State& state) {
  const double ppm = static_cast<double>(state.range(0));
  constexpr double kHour = 3600.0;
  const std::vector<ScheduledTone> tones = test::WorkoutTones(kHour);
  test::DriftFigures figures;
  for (auto _ : state) figures = test::PlayOnDriftingDevice(tones, ppm, kHour);
  state.counters["largest_step"] = figures.largestStep;
  state.counters["edge_step"] = figures.edgeStep;
  state.counters["edge_shift_samples"] = figures.largestEdgeShift_samples;
  state.counters["onset_error_ms"] = std::abs(figures.onsetError_ms);
}
BENCHMARK(BM_DriftingDeviceHour)->Arg(100)->Arg(-100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vornak

BENCHMARK_MAIN();

// The workout log over the years: how long one append takes at the end of a
// long log (aim: under a millisecond, so the workout's end is not held up),
// and how long the progress view of ten years of daily workouts takes to
// read and draw (aim: under 100 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "logbook/log_file.h"
#include "logbook/logbook_commands.h"

namespace {

constexpr int kTenYearsOfDays = 3650;

vornak::LogEntry Workout(int day) {
  vornak::LogEntry e;
  e.start = {1990 + day / 365, 1 + day % 365 / 31, 1 + day % 31 % 28, 18, 30, 0, 120};
  e.name = "Bench";
  e.age = 40;
  e.level = static_cast<std::int16_t>(1 + day % 10);
  e.tension = 2;
  e.rate = 20;
  e.repetitions = 3;
  e.workMinutes = 5.0f;
  e.restMinutes = 1;
  e.beats15 = static_cast<std::int16_t>(30 + day % 12);
  e.pulseBpm = static_cast<std::int16_t>(4 * e.beats15);
  e.zoneLower = 126;
  e.zoneUpper = 162;
  e.levelAfter = e.level;
  e.tensionAfter = 2;
  e.lengthSeconds = 1020;
  return e;
}

// A temporary folder with ten years of workouts logged, the current
// directory while it lives.
class LoggedYears {
 public:
  LoggedYears() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornak-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    for (int day = 0; day < kTenYearsOfDays; ++day) vornak::AppendToLog(Workout(day), vornak::RealFileSystem());
  }
  ~LoggedYears() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

void BM_AppendAfterTenYears(benchmark::State& state) {
  LoggedYears years;
  int day = kTenYearsOfDays;
  for (auto _ : state) {
    const std::string failure = vornak::AppendToLog(Workout(day++), vornak::RealFileSystem());
    if (!failure.empty()) state.SkipWithError(failure.c_str());
  }
}
BENCHMARK(BM_AppendAfterTenYears)->Unit(benchmark::kMicrosecond);

void BM_ViewOfTenYears(benchmark::State& state) {
  LoggedYears years;
  vornak::LogbookViewOptions options;
  options.columns = 120;
  options.unicode = true;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (vornak::ShowLogbook(options, vornak::RealFileSystem(), out, err) != 0) state.SkipWithError("no view");
    benchmark::DoNotOptimize(out.str());
  }
}
BENCHMARK(BM_ViewOfTenYears)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

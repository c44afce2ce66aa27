// How fast the simulated PC runs a whole level 8 workout (about 22 minutes
// of program time: two countdowns, two repetitions of 10 minutes with a rest,
// the pulse count): virtual seconds per wall-clock second. Aim: 10,000.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "host/sim/script_driver.h"
#include "host/sim/sim_host.h"
#include "platform/graphics/pc_fonts.h"
#include "storage/record_file.h"
#include "training/program.h"

namespace {

// Each answer waits for its prompt to appear: s starts the workout, 35 answers the pulse count,
// and x at the second selection lets RunProgram return.
const char* const kScript =
    "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 35\nkey Enter\nuntil SELECTION:? \n"
    "type x\nkey Enter\n";

// Changes the process's current directory, because the picture is copied under a relative name;
// the caller must note the old directory first.
std::filesystem::path PrepareFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vornak-bench-XXXXXX").string();
  // mkdtemp fills in the X's in place, so from here on the pattern holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  std::filesystem::current_path(pattern);
  std::filesystem::copy_file(VORNAK_PICTURE_FILE, "vornak20.pic");
  return pattern;
}

void SaveLevelEight() {
  vornak::TrainerRecord record;
  record.name = "Bench";
  record.age = 40;
  record.level = 8;
  record.rate = 20;
  record.tension = 3;
  record.pulse.rates = {150, 150, 150};
  vornak::SaveRecord(record, vornak::RealFileSystem());
}

void BM_LevelEightWorkout(benchmark::State& state) {
  const vornak::PcFonts& fonts = vornak::BuiltInPcFonts();
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = PrepareFolder();
  const vornak::ScriptParse script = vornak::ParseScript(kScript);
  double virtualSeconds = 0;
  for (auto _ : state) {
    // Saved again for every run, so each starts at level 8 whatever the run before left behind;
    // the write counts in the measured time.
    SaveLevelEight();
    std::ostringstream output;
    vornak::ScriptOptions options;
    options.script = script.commands;
    options.out = &output;
    vornak::SimHost host;
    vornak::ScriptDriver driver(host, options);
    if (vornak::RunProgram(driver, fonts.graphics8x8, fonts.text8x16, vornak::RealFileSystem()) != 0) {
      state.SkipWithError(output.str().c_str());
    }
    // The host is new in each iteration, so its clock holds this run's time alone and can be
    // summed.
    virtualSeconds += static_cast<double>(host.Now().count()) / 1e9;
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  // The rate divides the sum over all runs by the measured time: ten runs of 1320 virtual seconds
  // in one second give 13,200.
  state.counters["virtual_s_per_s"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
  state.counters["virtual_s_per_run"] = virtualSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelEightWorkout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

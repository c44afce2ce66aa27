/*
 * Runs the whole program from a script on a simulated host and collects what it printed, sounded
 * and reported. Both public entry points go through one helper, differing only in whether a strap
 * is passed. The program uses the current directory, so a ScratchDirectory should be alive before
 * a run starts.
 */
#include "support/program_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "host/sim/script_driver.h"
#include "host/sim/sim_host.h"
#include "host/sim/sim_strap.h"
#include "support/pc_fixture.h"
#include "training/program.h"

namespace vornak::test {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vornak-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards `pattern` names the folder made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  std::filesystem::current_path(path_);
  // The program's pictures, as the build made them.
  std::filesystem::copy_file(VORNAK_PICTURE_FILE, path_ / "vornak20.pic");
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Leaves the folder before removing it; the error codes keep a destructor from throwing.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

namespace {

ProgramRun Run(const std::string& script, FileSystem& files, const CalendarTime& start, SimStrap* strap) {
  std::ostringstream output;
  ScriptOptions options;
  ScriptParse parsed = ParseScript(script);
  // A script error fails the test without stopping it: the run goes on with the commands parsed.
  EXPECT_EQ(parsed.error, "");
  options.script = std::move(parsed.commands);
  options.out = &output;
  options.strap = strap;
  SimHost host(start);
  ScriptDriver driver(host, std::move(options));
  ProgramRun run;
  run.logbook.onLogFailure = [&run, &host](const std::string& failure, const std::string& line) {
    run.toldAtWrite.push_back({failure, line, host.Now()});
  };
  run.status = RunProgram(driver, RealGraphicsFont(), RealTextFont(), files, &run.logbook, nullptr, strap);
  run.logbook.onLogFailure = nullptr;  // it holds this frame's host
  run.output = output.str();
  run.tones = host.tones();
  run.end = host.Now();
  return run;
}

}  // namespace

ProgramRun RunScript(const std::string& script, FileSystem& files, const CalendarTime& start) {
  return Run(script, files, start, nullptr);
}

ProgramRun RunScriptWithStrap(const std::string& script, FileSystem& files, const CalendarTime& start) {
  SimStrap strap;
  // Driver and program share this one strap, which outlives both.
  return Run(script, files, start, &strap);
}

}  // namespace vornak::test

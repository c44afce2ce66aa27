#include "support/program_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "host/sim/script_driver.h"
#include "host/sim/sim_host.h"
#include "support/pc_fixture.h"
#include "training/program.h"

namespace vornak::test {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vornak-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  std::filesystem::current_path(path_);
  // The program's pictures, as the build made them.
  std::filesystem::copy_file(VORNAK_PICTURE_FILE, path_ / "vornak20.pic");
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

ProgramRun RunScript(const std::string& script, FileSystem& files, const CalendarTime& start) {
  std::ostringstream output;
  ScriptOptions options;
  ScriptParse parsed = ParseScript(script);
  EXPECT_EQ(parsed.error, "");
  options.script = std::move(parsed.commands);
  options.out = &output;
  SimHost host(start);
  ScriptDriver driver(host, std::move(options));
  ProgramRun run;
  run.status = RunProgram(driver, RealGraphicsFont(), RealTextFont(), files, &run.logbook);
  run.output = output.str();
  run.tones = host.tones();
  run.end = host.Now();
  return run;
}

}  // namespace vornak::test

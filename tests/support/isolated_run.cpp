/*
 * Runs a scripted program in a child process and carries its results back as one string. The child
 * does the set-up, runs the script and packs everything with Report; the parent looks at the exit
 * code first and unpacks with ReadReport only when it is 0. Report and ReadReport must agree on
 * the order of the fields and on the bytes that follow.
 */
#include "support/isolated_run.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "storage/record_file.h"
#include "support/child_process.h"
#include "support/profile_bytes.h"

namespace vornak::test {
namespace {

// The child's report: "status end_ns picture_bytes profile_size\n" (size -1:
// no profile), the profile's bytes, then the output of the run.
std::string Report(const ProgramRun& run, std::size_t pictureBytes, const std::optional<Bytes>& profile) {
  std::ostringstream report;
  // A run with status 0, ended at 1500 ns, with 2048 picture bytes and a 54-byte profile starts "0
  // 1500 2048 54".
  report << run.status << " " << run.end.count() << " " << pictureBytes << " "
         << (profile ? static_cast<long long>(profile->size()) : -1LL) << "\n";
  if (profile)
    report.write(reinterpret_cast<const char*>(profile->data()), static_cast<std::streamsize>(profile->size()));
  report << run.output;
  return report.str();
}

void ReadReport(const std::string& report, IsolatedRun& isolated) {
  std::istringstream in(report);
  long long end_ns = 0, profileSize = -1;
  in >> isolated.run.status >> end_ns >> isolated.pictureBytesRead >> profileSize;
  // Skips the newline that >> leaves; otherwise the profile and the output would be read one byte
  // out of place.
  in.get();
  isolated.run.end = Nanoseconds(end_ns);
  // Size 0 is a profile that exists but is empty; -1 leaves profileAfter unset.
  if (profileSize >= 0) {
    Bytes bytes(static_cast<std::size_t>(profileSize));
    in.read(reinterpret_cast<char*>(bytes.data()), profileSize);
    isolated.profileAfter = std::move(bytes);
  }
  isolated.run.output.assign(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

IsolatedRun RunIsolated(const std::function<bool(std::string& why)>& setUp, const std::string& script,
                        const CalendarTime& start) {
  // The lambda works on the child's copy of memory, so whatever the parent needs must go into
  // `report` or the exit code.
  const ChildOutcome outcome = RunInChild([&](std::string& report) {
    std::string why;
    if (!setUp(why)) {
      report = why;
      return kChildCannotSetUp;
    }
    FakeFileSystem files;
    const ProgramRun run = RunScript(script, files, start);
    report = Report(run, files.pictureBytesRead(), FileBytes(kRecordFileName));
    return 0;
  });
  IsolatedRun isolated;
  isolated.peakMemoryKiB = outcome.peakMemoryKiB;
  if (outcome.exitCode == kChildCannotSetUp) {
    // An empty `skipped` means that the program ran, so a missing reason is replaced by a text.
    isolated.skipped = outcome.report.empty() ? "the set-up is not possible here" : outcome.report;
  } else if (outcome.exitCode != 0) {
    // A broken child becomes a run with status -1, its details placed where a test prints the
    // output.
    isolated.run.status = -1;
    isolated.run.output = "the child ended with code " + std::to_string(outcome.exitCode) + ", signal " +
                          std::to_string(outcome.signal) + ": " + outcome.report;
  } else {
    ReadReport(outcome.report, isolated);
  }
  return isolated;
}

long ResidentMemoryKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  // statm counts in pages: with 4096-byte pages, 1000 resident pages are 4000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace vornak::test

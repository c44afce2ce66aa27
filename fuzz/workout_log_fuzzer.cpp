// The workout log's reader on any text, as a damaged or hand-edited
// vornak20-logbook.csv may hold it. Besides not crashing: an error names the
// file and a line and is printable ASCII, so it may reach a terminal; what is
// read, written out again, reads back the same; a last line without its line
// end changes nothing.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "logbook/log_csv.h"
#include "logbook/utf8_text.h"

namespace vornak::fuzz {
namespace {

void CheckError(const ParsedLog& log) {
  FUZZ_REQUIRE(log.entries.empty());
  FUZZ_REQUIRE(log.error.rfind(std::string(kLogFileName) + ", line ", 0) == 0);
  for (const char c : log.error) FUZZ_REQUIRE(c >= 0x20 && c < 0x7F);
}

void CheckRoundTrip(const ParsedLog& log) {
  std::string text(kLogHeader);
  for (const LogEntry& entry : log.entries) {
    FUZZ_REQUIRE(IsCleanUtf8(entry.name));
    text += LogLine(entry);
  }
  const ParsedLog again = ParseLog(text);
  FUZZ_REQUIRE(again.error.empty());
  FUZZ_REQUIRE(again.entries == log.entries);
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornak;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedLog log = ParseLog(text);
  if (!log.error.empty()) {
    fuzz::CheckError(log);
    return 0;
  }
  fuzz::CheckRoundTrip(log);
  if (text.empty() || text.back() == '\n') {
    const ParsedLog cut = ParseLog(std::string(text) + "1990-07-15T09:00:19+00:00,An");
    FUZZ_REQUIRE(cut.error.empty() && cut.entries == log.entries);
  }
  return 0;
}

// The simulator's script parser on any text: a script either parses
// completely or gives one error naming its line and no commands; commands
// keep their line order, waits are finite and not negative, typed and named
// keys are key events, the texts of until and shot are never empty, and a
// strap's rate and intervals lie in their ranges.
#include <string>

#include "fuzz_check.h"
#include "host/sim/sim_script.h"

namespace vornak::fuzz {
namespace {

// One second in the virtual clock's unit, and the longest wait a script may ask.
constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kLongestWait = std::int64_t{1'000'000'000} * kSecond;

void CheckCommand(const ScriptCommand& command) {
  switch (command.kind) {
    case CommandKind::kWait:
      FUZZ_REQUIRE(command.duration.count() >= 0 && command.duration.count() <= kLongestWait);
      FUZZ_REQUIRE(command.keys.empty());
      break;
    case CommandKind::kType:
    case CommandKind::kKey:
      for (const HostEvent& key : command.keys) {
        FUZZ_REQUIRE(key.kind != HostEventKind::kQuit && key.kind != HostEventKind::kTimeout);
      }
      if (command.kind == CommandKind::kKey) FUZZ_REQUIRE(!command.keys.empty());
      break;
    case CommandKind::kUntil:
    case CommandKind::kShot:
      FUZZ_REQUIRE(!command.text.empty());
      break;
    case CommandKind::kScreen:
    case CommandKind::kState:
    case CommandKind::kSeat:
      break;
    case CommandKind::kHeartRate:
      if (command.strap.mode == StrapMode::kRate) {
        FUZZ_REQUIRE(command.strap.beatsPerMinute >= 30 && command.strap.beatsPerMinute <= 240);
      }
      if (command.strap.mode == StrapMode::kIntervals) FUZZ_REQUIRE(!command.strap.intervalsMs.empty());
      for (const std::uint16_t ms : command.strap.intervalsMs) FUZZ_REQUIRE(ms >= 250 && ms <= 2000);
      break;
  }
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornak;
  const std::string_view script = fuzz::TextOf(std::span<const std::uint8_t>(data, size));
  const ScriptParse parse = ParseScript(script);
  if (!parse.error.empty()) {
    FUZZ_REQUIRE(parse.commands.empty());
    FUZZ_REQUIRE(parse.error.starts_with("line "));
    return 0;
  }
  int last_line = 0;
  for (const ScriptCommand& command : parse.commands) {
    FUZZ_REQUIRE(command.line > last_line);
    last_line = command.line;
    fuzz::CheckCommand(command);
  }
  // The same script with CR LF line ends reads the same.
  if (script.find('\r') != std::string_view::npos) return 0;
  std::string crlf;
  for (const char c : script) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const ScriptParse again = ParseScript(crlf);
  FUZZ_REQUIRE(again.error.empty() && again.commands.size() == parse.commands.size());
  return 0;
}

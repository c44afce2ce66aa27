// The workout log's reader on any text, as a damaged, hand-edited or
// spreadsheet-saved vornak20-logbook.csv may hold it. Besides not crashing:
// an error names the file and line 1 and comes alone; each warning names the
// file and a line, each a later line than the one before; both are printable
// ASCII, so they may reach a terminal. What is read, written out again as
// the program writes it or as a spreadsheet saves it, reads back the same.
// CR, LF and CR LF line ends read alike, and so does the text after a
// byte-order mark. A write cut off after the last line end adds a warning and
// changes nothing else. The first workout read exports as a whole FIT file
// (its header's size and its CRCs right) and as a TCX file, whatever its
// figures.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "logbook/internal/fit_document.h"
#include "logbook/internal/fit_encoder.h"
#include "logbook/internal/tcx_document.h"
#include "logbook/log_csv.h"
#include "logbook/utf8_text.h"
#include "storage/file_places.h"

namespace vornak::fuzz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsPrintable(std::string_view message) {
  for (const char c : message) {
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

// The line number a message names, or 0.
long NamedLine(std::string_view message) {
  const std::string prefix = std::string(kLogbookFileName) + ", line ";
  if (!message.starts_with(prefix)) return 0;
  message.remove_prefix(prefix.size());
  long number = 0;
  for (; !message.empty() && message[0] >= '0' && message[0] <= '9'; message.remove_prefix(1)) {
    number = number * 10 + (message[0] - '0');
  }
  return message.starts_with(": ") ? number : 0;
}

void CheckMessages(const ParsedLog& log) {
  if (!log.error.empty()) {
    FUZZ_REQUIRE(log.entries.empty() && log.warnings.empty());
    FUZZ_REQUIRE(NamedLine(log.error) == 1);
    FUZZ_REQUIRE(IsPrintable(log.error));
  }
  long before = 0;
  for (const std::string& warning : log.warnings) {
    const long line = NamedLine(warning);
    FUZZ_REQUIRE(line > before);
    FUZZ_REQUIRE(IsPrintable(warning));
    before = line;
  }
}

bool SameReading(const ParsedLog& a, const ParsedLog& b) {
  return a.entries == b.entries && a.warnings == b.warnings && a.error == b.error;
}

// `line`, as LogLine writes it but without its line end, with every field
// quoted, as Python's csv.QUOTE_ALL writes it.
std::string QuotedEveryField(std::string_view line) {
  std::string quoted;
  std::size_t at = 0;
  for (;;) {
    if (at < line.size() && line[at] == '"') {  // quoted already: to its closing quote
      std::size_t end = at + 1;
      while (line[end] != '"' || (end + 1 < line.size() && line[end + 1] == '"')) end += line[end] == '"' ? 2 : 1;
      quoted += line.substr(at, end + 1 - at);
      at = end + 1;
    } else {
      const std::size_t end = std::min(line.find(',', at), line.size());
      quoted += '"';
      quoted += line.substr(at, end - at);
      quoted += '"';
      at = end;
    }
    if (at >= line.size()) return quoted;
    quoted += ',';
    ++at;
  }
}

void CheckRoundTrip(const ParsedLog& log) {
  std::string text(kLogHeader);
  std::string saved = std::string(kByteOrderMark) + QuotedEveryField(kLogHeader.substr(0, kLogHeader.size() - 1));
  for (const LogEntry& entry : log.entries) {
    FUZZ_REQUIRE(IsCleanUtf8(entry.name));
    const std::string line = LogLine(entry);
    text += line;
    saved += "\r\n" + QuotedEveryField(std::string_view(line).substr(0, line.size() - 1));
  }
  for (const std::string& written : {text, saved}) {
    const ParsedLog again = ParseLog(written);
    FUZZ_REQUIRE(again.error.empty() && again.warnings.empty());
    FUZZ_REQUIRE(again.entries == log.entries);
  }
}

void CheckExports(const LogEntry& entry) {
  const HeartRateSeconds rates = {{0, 120}, {1, 0}, {2, 999}, {entry.lengthSeconds, 140}};
  const std::vector<std::uint8_t> fit = FitDocument(entry, rates);
  FUZZ_REQUIRE(fit.size() >= 16 && FitCrc(fit) == 0);
  std::size_t dataSize = 0;
  for (std::size_t i = 0; i < 4; ++i) dataSize |= static_cast<std::size_t>(fit[4 + i]) << (8 * i);
  FUZZ_REQUIRE(dataSize == fit.size() - 16);
  FUZZ_REQUIRE(TcxDocument(entry, rates).ends_with("</TrainingCenterDatabase>\n"));
}

// `text` with every CR LF and every CR as LF.
std::string WithLineFeeds(std::string_view text) {
  std::string fed;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      fed += text[i];
    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
      fed += '\n';
    }
  }
  return fed;
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornak;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedLog log = ParseLog(text);
  fuzz::CheckMessages(log);
  FUZZ_REQUIRE(fuzz::SameReading(ParseLog(fuzz::WithLineFeeds(text)), log));
  if (!text.starts_with(fuzz::kByteOrderMark)) {
    FUZZ_REQUIRE(fuzz::SameReading(ParseLog(std::string(fuzz::kByteOrderMark) + std::string(text)), log));
  }
  if (!log.error.empty()) return 0;
  fuzz::CheckRoundTrip(log);
  if (!log.entries.empty()) fuzz::CheckExports(log.entries.front());
  if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    const ParsedLog cut = ParseLog(std::string(text) + "1990-07-15T09:00:19+00:00,An");
    FUZZ_REQUIRE(cut.error.empty() && cut.entries == log.entries);
    FUZZ_REQUIRE(cut.warnings.size() == log.warnings.size() + 1);
    FUZZ_REQUIRE(std::equal(log.warnings.begin(), log.warnings.end(), cut.warnings.begin()));
  }
  return 0;
}

// The one exception type of the program. Every way out of a running program
// (the orderly end, a failing service, the break, the host asking to quit)
// unwinds to the top as a ProgramEnd, which then performs the matching report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornak {

enum class EndReason : std::uint8_t {
  kOrderly,   // EndProgram
  kFatal,     // a failing service: the fatal error report
  kBreak,     // Ctrl+Break or Ctrl+C: "*Break*", then the tail of the report
  kHostQuit,  // the host ended the program (window closed, signal, script end)
};

struct ProgramEnd {
  EndReason reason = EndReason::kOrderly;
  std::string message;         // kFatal: the report's message
  std::uint32_t location = 0;  // kFatal: identifies the failing check
  int exitStatus = 0;          // kHostQuit: the status the host asked for
  std::string file;            // kFatal: the program's file that failed, by its plain name; empty for none
};

// What a fatal end leaves for the caller of the program to tell in plain
// words once the display is given back.
struct FatalEnd {
  std::string message;  // the report's message, as "File not found"
  std::string file;     // the program's file that failed, by its plain name; empty for none
};

// Where in the source a check failed. The defaults take the caller's place
// (the builtins work in both compilers we build with).
struct SourcePlace {
  const char* file = __builtin_FILE();
  unsigned line = __builtin_LINE();
};

// A location of 32 bits that identifies the place of the failing check: the
// high half hashes the source file's name, the low half is its line.
std::uint32_t FailureLocation(const SourcePlace& where);

// Ends the program through the fatal error report with `message`.
[[noreturn]] void Fail(std::string_view message, SourcePlace where = {__builtin_FILE(), __builtin_LINE()});
// The same for a failure of the program's file `file` (its plain name).
[[noreturn]] void FailOnFile(std::string_view message, std::string_view file,
                             SourcePlace where = {__builtin_FILE(), __builtin_LINE()});

// The fixed messages of the fatal error report.
namespace message {
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kDivisionByZero = "Division by zero";
inline constexpr std::string_view kTypeMismatch = "Type mismatch";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPermissionDenied = "Permission denied";
inline constexpr std::string_view kPathFileAccessError = "Path/File access error";
inline constexpr std::string_view kTooManyFiles = "Too many files";
inline constexpr std::string_view kDiskFull = "Disk full";
inline constexpr std::string_view kInputPastEnd = "Input past end of file";
inline constexpr std::string_view kDiskNotReady = "Disk not ready";
inline constexpr std::string_view kDiskMediaError = "Disk-media error";
inline constexpr std::string_view kDeviceFault = "Device fault";
inline constexpr std::string_view kDeviceIoError = "Device I/O error";
}  // namespace message

}  // namespace vornak

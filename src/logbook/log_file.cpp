#include "logbook/log_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "storage/regular_file.h"

namespace vornak {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask
// Far beyond the lines of a lifetime of workouts; guards the reader against
// a file that is not the log.
constexpr off_t kMaxLogBytes = off_t{64} << 20;

std::string Problem(std::string_view what, int error) {
  return std::string(what) + " " + kLogFileName + " (" + std::strerror(error) + ")";
}

class OpenLog {
 public:
  // Only a regular file is opened: `refused()` tells when the name is
  // something else (a FIFO, a device, a folder, an untrusted link).
  OpenLog(FileSystem& files, int flags)
      : files_(files), fd_(TryOpenRegularFile(files, kLogFileName, flags, kNewFileMode, refused_)) {}
  ~OpenLog() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  OpenLog(const OpenLog&) = delete;
  OpenLog& operator=(const OpenLog&) = delete;

  int fd() const { return fd_; }
  bool refused() const { return refused_; }
  // Closes now; false with errno set when the close reports a lost write.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return files_.Close(fd) == 0 || errno == EINTR;
  }

 private:
  FileSystem& files_;
  bool refused_ = false;
  int fd_;
};

std::string NoRegularFile() { return std::string(kLogFileName) + " is no regular file; it is left alone"; }

// Up to `size` bytes at `offset`; -1 with errno set.
ssize_t ReadFully(FileSystem& files, int fd, char* buffer, std::size_t size, off_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = files.ReadAt(fd, buffer + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// A file that holds something else than a log is never changed: it must
// begin with the log's header (or the part of it that a cut-off first write
// left), and a line cut off at its end is never longer than this.
constexpr std::size_t kMaxCutOffBytes = 4096;

// Whether the first bytes of a file of `size` bytes are the log's header
// line, or its beginning; false with errno set when they cannot be read.
bool BeginsAsALog(FileSystem& files, int fd, off_t size, bool& isLog) {
  const std::string_view header = kLogHeader.substr(0, kLogHeader.size() - 1);  // a CR LF end reads too
  const std::size_t length = std::min(header.size(), static_cast<std::size_t>(size));
  std::string first(length, '\0');
  if (ReadFully(files, fd, first.data(), length, 0) != static_cast<ssize_t>(length)) return false;
  isLog = header.substr(0, length) == first;
  return true;
}

// Where the last complete line of a file of `size` bytes ends, in `end`:
// `size` when the file ends with a line end, else just after the last one
// within the last kMaxCutOffBytes, 0 when the file is shorter and has none.
// A longer file without one there is no log (`isLog` false). False with
// errno set when the file cannot be read.
bool FindEndOfLastLine(FileSystem& files, int fd, off_t size, off_t& end, bool& isLog) {
  std::array<char, kMaxCutOffBytes> block{};
  const off_t start = std::max<off_t>(0, size - static_cast<off_t>(block.size()));
  const auto length = static_cast<std::size_t>(size - start);
  if (ReadFully(files, fd, block.data(), length, start) != static_cast<ssize_t>(length)) return false;
  end = 0;
  for (std::size_t i = length; i > 0 && end == 0; --i) {
    if (block[i - 1] == '\n') end = start + static_cast<off_t>(i);
  }
  isLog = end != 0 || start == 0;
  return true;
}

}  // namespace

std::string AppendToLog(const LogEntry& entry, FileSystem& files) {
  OpenLog log(files, O_RDWR | O_CREAT);
  if (log.refused()) return NoRegularFile();
  if (log.fd() < 0) return Problem("cannot open", errno);
  const off_t size = files.SizeOf(log.fd());
  if (size < 0) return Problem("cannot read", errno);
  bool isLog = true;
  off_t end = 0;
  if (size > 0 && !BeginsAsALog(files, log.fd(), size, isLog)) return Problem("cannot read", errno);
  if (isLog && !FindEndOfLastLine(files, log.fd(), size, end, isLog)) return Problem("cannot read", errno);
  if (!isLog) return std::string(kLogFileName) + " is not a workout log as this program writes it; it is left alone";
  if (end < size && files.Truncate(log.fd(), end) != 0) return Problem("cannot cut back", errno);
  const std::string text = (end == 0 ? std::string(kLogHeader) : std::string()) + LogLine(entry);
  ssize_t n = 0;
  do {
    n = files.WriteAt(log.fd(), text.data(), text.size(), end);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Problem("cannot write", errno);
  if (static_cast<std::size_t>(n) != text.size()) {
    // The disk took part of the line: cut it away again.
    files.Truncate(log.fd(), end);
    return Problem("cannot write", ENOSPC);
  }
  if (!log.Close()) return Problem("cannot write", errno);
  return {};
}

ParsedLog ReadLog(FileSystem& files) {
  ParsedLog log;
  OpenLog file(files, O_RDONLY);
  if (file.refused()) {
    log.error = NoRegularFile();
    return log;
  }
  if (file.fd() < 0) {
    const int error = errno;
    log.error = error == ENOENT ? std::string("no workout has been logged yet: there is no ") + kLogFileName
                                : Problem("cannot open", error);
    return log;
  }
  std::string text;
  std::array<char, 65536> block{};
  for (;;) {
    const ssize_t n = ReadFully(files, file.fd(), block.data(), block.size(), static_cast<off_t>(text.size()));
    if (n < 0) {
      log.error = Problem("cannot read", errno);
      return log;
    }
    text.append(block.data(), static_cast<std::size_t>(n));
    if (static_cast<off_t>(text.size()) > kMaxLogBytes) {
      log.error = std::string(kLogFileName) + " is larger than a workout log can be";
      return log;
    }
    if (static_cast<std::size_t>(n) < block.size()) break;
  }
  return ParseLog(text);
}

std::string LogFailureReport(const std::string& firstFailure, int failures) {
  std::string report = "the workout log was not written: " + firstFailure + "; ";
  report += failures == 1 ? "1 workout is" : std::to_string(failures) + " workouts are";
  return report + " missing from it (the profile was saved as usual)";
}

}  // namespace vornak

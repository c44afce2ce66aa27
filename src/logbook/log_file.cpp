#include "logbook/log_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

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
  OpenLog(FileSystem& files, int flags) : files_(files), fd_(files.Open(kLogFileName, flags, kNewFileMode)) {}
  ~OpenLog() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  OpenLog(const OpenLog&) = delete;
  OpenLog& operator=(const OpenLog&) = delete;

  int fd() const { return fd_; }
  // Closes now; false with errno set when the close reports a lost write.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return files_.Close(fd) == 0 || errno == EINTR;
  }

 private:
  FileSystem& files_;
  int fd_;
};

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

// Where the last complete line of a file of `size` bytes ends: `size` when
// the file ends with a line end, else just after the last one (0: none).
off_t EndOfLastLine(FileSystem& files, int fd, off_t size) {
  std::array<char, 4096> block{};
  off_t end = size;
  while (end > 0) {
    const off_t start = std::max<off_t>(0, end - static_cast<off_t>(block.size()));
    const auto length = static_cast<std::size_t>(end - start);
    if (ReadFully(files, fd, block.data(), length, start) != static_cast<ssize_t>(length)) return -1;
    for (std::size_t i = length; i > 0; --i) {
      if (block[i - 1] == '\n') return start + static_cast<off_t>(i);
    }
    end = start;
  }
  return 0;
}

}  // namespace

std::string AppendToLog(const LogEntry& entry, FileSystem& files) {
  OpenLog log(files, O_RDWR | O_CREAT);
  if (log.fd() < 0) return Problem("cannot open", errno);
  const off_t size = files.SizeOf(log.fd());
  if (size < 0) return Problem("cannot read", errno);
  const off_t end = EndOfLastLine(files, log.fd(), size);
  if (end < 0) return Problem("cannot read", errno);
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

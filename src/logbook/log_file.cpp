#include "logbook/log_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "storage/file_places.h"
#include "storage/regular_file.h"

namespace vornak {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask
// Far beyond the lines of a lifetime of workouts; guards the reader against
// a file that is not the log.
constexpr off_t kMaxLogBytes = off_t{64} << 20;

std::string Problem(std::string_view what, int error) {
  return std::string(what) + " " + kLogbookFileName + " (" + std::strerror(error) + ")";
}

class OpenLog {
 public:
  // Only a regular file is opened: `refused()` tells when the name is
  // something else (a FIFO, a device, a folder, an untrusted link).
  OpenLog(FileSystem& files, int flags)
      : files_(files), fd_(TryOpenRegularFile(files, kLogbookFileName, flags, kNewFileMode, refused_)) {}
  ~OpenLog() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  OpenLog(const OpenLog&) = delete;
  OpenLog& operator=(const OpenLog&) = delete;

  int fd() const { return fd_; }
  bool refused() const { return refused_; }
  // Asks the disk to keep what was written, then closes; false with errno
  // set when either reports a lost write.
  bool SyncAndClose() {
    int synced = 0;
    do {
      synced = files_.Sync(fd_);
    } while (synced != 0 && errno == EINTR);
    const int error = errno;
    const int fd = fd_;
    fd_ = -1;
    const bool closed = files_.Close(fd) == 0 || errno == EINTR;
    if (synced != 0) errno = error;
    return synced == 0 && closed;
  }

 private:
  FileSystem& files_;
  bool refused_ = false;
  int fd_;
};

std::string NoRegularFile() { return std::string(kLogbookFileName) + " is no regular file; it is left alone"; }

std::string NotALog() {
  return std::string(kLogbookFileName) + " is not a workout log as this program writes it; it is left alone";
}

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

// A header line is never longer than this; a file whose first line is
// longer is no log.
constexpr std::size_t kMaxHeaderBytes = 4096;

// What an existing file tells of how to append to it. `start` views
// `firstBytes`, so a shape is never copied.
struct LogShape {
  LogShape() = default;
  LogShape(const LogShape&) = delete;
  LogShape& operator=(const LogShape&) = delete;

  LogStart start;
  std::string firstBytes;       // what `start` views
  bool endsWithLineEnd = true;  // the file's last byte ends a line
};

// Looks at the first and the last bytes of a file of `size` bytes. False
// with errno set when they cannot be read.
bool ReadShape(FileSystem& files, int fd, off_t size, LogShape& shape) {
  shape.firstBytes.assign(std::min(kMaxHeaderBytes, static_cast<std::size_t>(size)), '\0');
  const ssize_t got = ReadFully(files, fd, shape.firstBytes.data(), shape.firstBytes.size(), 0);
  if (got < 0) return false;
  shape.firstBytes.resize(static_cast<std::size_t>(got));
  shape.start = StartOfLog(shape.firstBytes, static_cast<off_t>(got) == size);
  if (shape.start.kind != LogStart::Kind::kLog) return true;
  char last = '\0';
  if (ReadFully(files, fd, &last, 1, size - 1) != 1) return false;
  shape.endsWithLineEnd = last == '\n' || last == '\r';
  return true;
}

// What to append to a log of `shape`: the end of a line left open, then the
// new line, in the file's own line ends.
std::string TextToAppend(const LogShape& shape, const LogEntry& entry, bool empty) {
  if (empty) return std::string(kLogHeader) + LogLine(entry);
  if (shape.start.kind == LogStart::Kind::kCutHeader) return std::string(shape.start.headerRest) + LogLine(entry);
  // A header that ends the file has no line end yet: a line feed.
  const std::string lineEnd = shape.start.lineEnd.empty() ? "\n" : std::string(shape.start.lineEnd);
  std::string line = LogLine(entry, shape.start.layout);
  line.replace(line.size() - 1, 1, lineEnd);
  if (!shape.endsWithLineEnd) line.insert(0, lineEnd);
  return line;
}

// Writes all of `text` at the file's end: one write, unless the disk takes
// only part of it; then the rest is asked for again, which tells why the
// disk refuses (a full disk, the file size limit) or, where space came
// meanwhile, ends the line. What the disk took stays: the next append ends
// the line first, and the reader passes over it with a warning. False with
// errno set.
bool WriteWhole(FileSystem& files, int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = files.Write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string AppendToLog(const LogEntry& entry, FileSystem& files) {
  OpenLog log(files, O_RDWR | O_APPEND | O_CREAT);
  if (log.refused()) return NoRegularFile();
  if (log.fd() < 0) return Problem("cannot open", errno);
  const off_t size = files.SizeOf(log.fd());
  if (size < 0) return Problem("cannot read", errno);
  LogShape shape;
  if (size > 0 && !ReadShape(files, log.fd(), size, shape)) return Problem("cannot read", errno);
  if (size > 0 && shape.start.kind == LogStart::Kind::kNoLog) return NotALog();
  // One write, which the kernel puts at the end of the file as it is then:
  // a line of another copy of the program appended meanwhile stays whole.
  const std::string text = TextToAppend(shape, entry, size == 0);
  if (!WriteWhole(files, log.fd(), text)) return Problem("cannot write", errno);
  if (!log.SyncAndClose()) return Problem("cannot write", errno);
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
    log.error = error == ENOENT ? std::string("no workout has been logged yet: there is no ") + kLogbookFileName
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
      log.error = std::string(kLogbookFileName) + " is larger than a workout log can be";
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

#include "logbook/internal/table_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "storage/regular_file.h"

namespace vornak {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask

std::string Problem(const TableFile& table, std::string_view what, int error) {
  return std::string(what) + " " + table.name + " (" + std::strerror(error) + ")";
}

class OpenTable {
 public:
  // Only a regular file is opened: `refused()` tells when the name is
  // something else (a FIFO, a device, a folder, an untrusted link).
  OpenTable(const TableFile& table, FileSystem& files, int flags)
      : files_(files), fd_(TryOpenRegularFile(files, table.name, flags, kNewFileMode, refused_)) {}
  ~OpenTable() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;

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

std::string NoRegularFile(const TableFile& table) {
  return std::string(table.name) + " is no regular file; it is left alone";
}

std::string NotATable(const TableFile& table) {
  return std::string(table.name) + " is not a " + std::string(table.what) +
         " as this program writes it; it is left alone";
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
// longer is not the table.
constexpr std::size_t kMaxHeaderBytes = 4096;

// What an existing file tells of how to append to it. `start` views
// `firstBytes`, so a shape is never copied.
struct TableShape {
  TableShape() = default;
  TableShape(const TableShape&) = delete;
  TableShape& operator=(const TableShape&) = delete;

  LogStart start;
  std::string firstBytes;       // what `start` views
  bool endsWithLineEnd = true;  // the file's last byte ends a line
};

// Looks at the first and the last bytes of a file of `size` bytes. False
// with errno set when they cannot be read.
bool ReadShape(const TableFile& table, FileSystem& files, int fd, off_t size, TableShape& shape) {
  shape.firstBytes.assign(std::min(kMaxHeaderBytes, static_cast<std::size_t>(size)), '\0');
  const ssize_t got = ReadFully(files, fd, shape.firstBytes.data(), shape.firstBytes.size(), 0);
  if (got < 0) return false;
  shape.firstBytes.resize(static_cast<std::size_t>(got));
  shape.start = table.startOf(shape.firstBytes, static_cast<off_t>(got) == size);
  if (shape.start.kind != LogStart::Kind::kLog) return true;
  char last = '\0';
  if (ReadFully(files, fd, &last, 1, size - 1) != 1) return false;
  shape.endsWithLineEnd = last == '\n' || last == '\r';
  return true;
}

// `lines` with each line feed made `lineEnd`.
std::string WithLineEnds(std::string lines, std::string_view lineEnd) {
  if (lineEnd == "\n") return lines;
  std::string ended;
  for (const char c : lines) {
    if (c == '\n') {
      ended += lineEnd;
    } else {
      ended += c;
    }
  }
  return ended;
}

// What to append to a table of `shape`: the end of a line left open, then
// the new lines, in the file's own line ends.
std::string TextToAppend(const TableFile& table, const TableShape& shape,
                         const std::function<std::string(LogLayout layout)>& lines, bool empty) {
  const LogLayout newest = table.startOf(table.newHeader, true).layout;
  if (empty) return std::string(table.newHeader) + lines(newest);
  if (shape.start.kind == LogStart::Kind::kCutHeader) return std::string(shape.start.headerRest) + lines(newest);
  // A header that ends the file has no line end yet: a line feed.
  const std::string_view lineEnd = shape.start.lineEnd.empty() ? std::string_view("\n") : shape.start.lineEnd;
  std::string text = WithLineEnds(lines(shape.start.layout), lineEnd);
  if (!shape.endsWithLineEnd) text.insert(0, lineEnd);
  return text;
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

std::string AppendToTable(const TableFile& table, FileSystem& files,
                          const std::function<std::string(LogLayout layout)>& lines) {
  OpenTable file(table, files, O_RDWR | O_APPEND | O_CREAT);
  if (file.refused()) return NoRegularFile(table);
  if (file.fd() < 0) return Problem(table, "cannot open", errno);
  const off_t size = files.SizeOf(file.fd());
  if (size < 0) return Problem(table, "cannot read", errno);
  TableShape shape;
  if (size > 0 && !ReadShape(table, files, file.fd(), size, shape)) return Problem(table, "cannot read", errno);
  if (size > 0 && shape.start.kind == LogStart::Kind::kNoLog) return NotATable(table);
  // One write, which the kernel puts at the end of the file as it is then:
  // a line of another copy of the program appended meanwhile stays whole.
  const std::string text = TextToAppend(table, shape, lines, size == 0);
  if (!WriteWhole(files, file.fd(), text)) return Problem(table, "cannot write", errno);
  if (!file.SyncAndClose()) return Problem(table, "cannot write", errno);
  return {};
}

TableText ReadTableText(const TableFile& table, FileSystem& files) {
  TableText read;
  OpenTable file(table, files, O_RDONLY);
  if (file.refused()) {
    read.error = NoRegularFile(table);
    return read;
  }
  if (file.fd() < 0) {
    read.missing = errno == ENOENT;
    read.error = Problem(table, "cannot open", errno);
    return read;
  }
  std::array<char, 65536> block{};
  for (;;) {
    const ssize_t n = ReadFully(files, file.fd(), block.data(), block.size(), static_cast<off_t>(read.text.size()));
    if (n < 0) {
      read.error = Problem(table, "cannot read", errno);
      read.text.clear();
      return read;
    }
    read.text.append(block.data(), static_cast<std::size_t>(n));
    if (static_cast<off_t>(read.text.size()) > table.maxBytes) {
      read.error = std::string(table.name) + " is larger than a " + std::string(table.what) + " can be";
      read.text.clear();
      return read;
    }
    if (static_cast<std::size_t>(n) < block.size()) break;
  }
  return read;
}

}  // namespace vornak

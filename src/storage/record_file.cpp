#include "storage/record_file.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/program_end.h"
#include "storage/internal/file_errors.h"
#include "storage/record_layout.h"
#include "storage/regular_file.h"

namespace vornak {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask

[[noreturn]] void FailWith(int error, FileStep step) { FailOnFile(FileErrorMessage(error, step), kRecordFileName); }

// Read and write, creating a missing file; when read and write is refused,
// write-only, then read-only. A failure reports the first refusal.
class OpenRecordFile {
 public:
  explicit OpenRecordFile(FileSystem& files) : files_(files) {
    fd_ = OpenRegularFile(files_, kRecordFileName, O_RDWR | O_CREAT, kNewFileMode);
    if (fd_ >= 0) return;
    const int refusal = errno;
    for (const int flags : {O_WRONLY, O_RDONLY}) {
      fd_ = OpenRegularFile(files_, kRecordFileName, flags, 0);
      if (fd_ >= 0) return;
    }
    // Without O_CREAT an absent file gives ENOENT: then the create failed.
    FailWith(refusal, errno == ENOENT ? FileStep::kCreate : FileStep::kOpen);
  }
  ~OpenRecordFile() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  OpenRecordFile(const OpenRecordFile&) = delete;
  OpenRecordFile& operator=(const OpenRecordFile&) = delete;

  int fd() const { return fd_; }
  // Asks the disk to keep what was written, so that a power cut after the
  // close cannot leave the file as it was, or empty; a failure is reported
  // as a failing write.
  void Sync() {
    int result = 0;
    do {
      result = files_.Sync(fd_);
    } while (result != 0 && errno == EINTR);
    if (result != 0) FailWith(errno, FileStep::kWrite);
  }
  // Closes now, so that a failing close of a written file is reported.
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (files_.Close(fd) != 0 && errno != EINTR) FailWith(errno, FileStep::kWrite);
  }

 private:
  FileSystem& files_;
  int fd_ = -1;
};

}  // namespace

void LoadRecord(TrainerRecord& record, FileSystem& files) {
  RecordBytes bytes{};
  OpenRecordFile file(files);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = files.ReadAt(file.fd(), bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWith(errno, FileStep::kRead);
    if (n == 0) break;  // a short file reads as zeros where it ends
    got += static_cast<std::size_t>(n);
  }
  record = DecodeRecord(bytes);
}

void SaveRecord(const TrainerRecord& record, FileSystem& files) {
  const RecordBytes bytes = EncodeRecord(record);
  OpenRecordFile file(files);
  ssize_t n = 0;
  do {
    n = files.WriteAt(file.fd(), bytes.data(), bytes.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) FailWith(errno, FileStep::kWrite);
  if (static_cast<std::size_t>(n) != bytes.size()) FailOnFile(message::kDiskFull, kRecordFileName);
  file.Sync();
  file.Close();
}

}  // namespace vornak

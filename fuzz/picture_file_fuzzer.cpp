// The rower image file's reader on arbitrary file contents: the whole-file
// read, the same bytes fed in pieces of random sizes, a shorter read of the
// same file, and LoadRowerImages over a file system that serves the bytes in
// short reads must all agree.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/program_end.h"
#include "storage/picture_fields.h"
#include "storage/rower_image_file.h"

namespace vornak::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The program reads two pictures of this many numbers each.
constexpr std::size_t kPictureWords = 500;

bool IsReadFailure(std::string_view failure) {
  return failure.empty() || failure == message::kInputPastEnd || failure == message::kOverflow ||
         failure == message::kTypeMismatch;
}

PictureNumbers ReadInPieces(Bytes data, std::size_t count, InputRandom& random) {
  PictureFieldReader reader(count);
  std::size_t at = 0;
  while (at < data.size() && !reader.finished()) {
    const std::size_t piece = std::min(data.size() - at, random.Below(64));  // empty pieces too
    reader.Feed(data.subspan(at, piece));
    at += piece;
  }
  reader.EndOfData();
  return reader.result();
}

// The image file, served from memory in reads of random lengths.
class MemoryImageFile : public FileSystem {
 public:
  MemoryImageFile(Bytes data, InputRandom& random) : data_(data), random_(random) {}

  // The folder and the look at the name are descriptors of their own; the
  // file's look and its open show the same regular file of the user's.
  int OpenFolderOf(const char* path, bool making, std::string& name) override {
    FUZZ_REQUIRE(std::strcmp(path, kRowerImageFileName) == 0 && !making);
    name = path;
    return kFolderFd;
  }
  int MakeFolder(const char*, mode_t) override { Broken("the pictures are only read", __FILE__, __LINE__); }
  int OpenAt(int folder, const char* name, int flags, mode_t) override {
    FUZZ_REQUIRE(folder == kFolderFd && std::strcmp(name, kRowerImageFileName) == 0);
    if ((flags & O_PATH) != 0) return kLookFd;
    FUZZ_REQUIRE((flags & O_ACCMODE) == O_RDONLY);
    FUZZ_REQUIRE(!open_);
    open_ = true;
    return kFd;
  }
  int ReadLink(int, std::string&) override { Broken("the image file is no link", __FILE__, __LINE__); }
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override {
    FUZZ_REQUIRE(fd == kFd && open_ && offset >= 0);
    const auto at = static_cast<std::size_t>(offset);
    if (at >= data_.size() || size == 0) return 0;
    const std::size_t n = std::min({size, data_.size() - at, 1 + random_.Below(5000)});
    std::memcpy(buffer, data_.data() + at, n);
    return static_cast<ssize_t>(n);
  }
  ssize_t WriteAt(int, const void*, std::size_t, off_t) override {
    Broken("the image file is never written", __FILE__, __LINE__);
  }
  ssize_t Write(int, const void*, std::size_t) override { Broken("the image file is never written", __FILE__, __LINE__); }
  int Close(int fd) override {
    if (fd == kFolderFd || fd == kLookFd) return 0;
    FUZZ_REQUIRE(fd == kFd && open_);
    open_ = false;
    return 0;
  }
  // A file without holes: its data goes on where the reader is.
  off_t NextData(int fd, off_t offset) override {
    FUZZ_REQUIRE(fd == kFd && open_ && offset >= 0);
    if (static_cast<std::size_t>(offset) >= data_.size()) {
      errno = ENXIO;
      return -1;
    }
    return offset;
  }
  off_t SizeOf(int) override { Broken("the image file's size is never asked", __FILE__, __LINE__); }
  int Sync(int) override { Broken("the image file is never synced", __FILE__, __LINE__); }
  int Status(int fd, struct stat& status) override {
    FUZZ_REQUIRE(fd == kLookFd || (fd == kFd && open_));
    status = {};
    status.st_mode = S_IFREG | 0644;
    status.st_uid = geteuid();
    status.st_size = static_cast<off_t>(data_.size());
    return 0;
  }
  int ChangeMode(int, mode_t) override { Broken("the image file is never changed", __FILE__, __LINE__); }
  int Rename(int, const char*, const char*) override { Broken("the image file is never renamed", __FILE__, __LINE__); }
  int Remove(int, const char*) override { Broken("the image file is never removed", __FILE__, __LINE__); }
  int Lock(int) override { Broken("the image file's folder is never locked", __FILE__, __LINE__); }
  bool open() const { return open_; }

 private:
  static constexpr int kFd = 3;
  static constexpr int kFolderFd = 4;
  static constexpr int kLookFd = 5;
  Bytes data_;
  InputRandom& random_;
  bool open_ = false;
};

void CheckLoadRowerImages(Bytes data, const PictureNumbers& whole, InputRandom& random) {
  MemoryImageFile file(data, random);
  RowerImage a;
  RowerImage b;
  a.fill(7);
  b.fill(7);
  std::string failure;
  try {
    LoadRowerImages(a, b, static_cast<std::int16_t>(kPictureWords), file);
  } catch (const ProgramEnd& end) {
    FUZZ_REQUIRE(end.reason == EndReason::kFatal);
    failure = end.message;
  }
  FUZZ_REQUIRE(!file.open());
  FUZZ_REQUIRE(failure == whole.failure);
  if (!failure.empty()) {
    // The images change only when every field was read.
    FUZZ_REQUIRE(std::all_of(a.begin(), a.end(), [](std::int16_t w) { return w == 7; }));
    FUZZ_REQUIRE(std::all_of(b.begin(), b.end(), [](std::int16_t w) { return w == 7; }));
    return;
  }
  FUZZ_REQUIRE(std::equal(a.begin(), a.end(), whole.values.begin()));
  FUZZ_REQUIRE(std::equal(b.begin(), b.end(), whole.values.begin() + kPictureWords));
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace vornak;
  using namespace vornak::fuzz;
  const Bytes data(bytes, size);
  InputRandom random(data);
  const std::size_t count = 2 * kPictureWords;

  const PictureNumbers whole = ReadPictureNumbers(data, count);
  FUZZ_REQUIRE(IsReadFailure(whole.failure));
  FUZZ_REQUIRE(whole.failure.empty() ? whole.values.size() == count : whole.values.size() < count);

  const PictureNumbers pieces = ReadInPieces(data, count, random);
  FUZZ_REQUIRE(pieces.failure == whole.failure);
  FUZZ_REQUIRE(pieces.values == whole.values);

  // Asking for fewer numbers reads the same ones and stops before a later
  // failure: the first `fewer` numbers are all there was to read.
  const std::size_t fewer = random.Below(whole.values.size() + 1);
  const PictureNumbers shorter = ReadPictureNumbers(data, fewer);
  FUZZ_REQUIRE(shorter.failure.empty());
  FUZZ_REQUIRE(std::equal(shorter.values.begin(), shorter.values.end(), whole.values.begin(),
                          whole.values.begin() + static_cast<std::ptrdiff_t>(fewer)));
  FUZZ_REQUIRE(shorter.values.size() == fewer);

  CheckLoadRowerImages(data, whole, random);
  return 0;
}

#include "storage/rower_image_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/program_end.h"
#include "storage/internal/file_errors.h"
#include "storage/picture_fields.h"
#include "storage/regular_file.h"

namespace vornak {
namespace {

// The file is read in pieces of this size, only until the last field ends.
constexpr std::size_t kChunkBytes = 4096;

class OpenImageFile {
 public:
  explicit OpenImageFile(FileSystem& files) : files_(files) {
    fd_ = OpenRegularFile(files_, kRowerImageFileName, O_RDONLY, 0);
    if (fd_ < 0) FailOnFile(FileErrorMessage(errno, FileStep::kOpen), kRowerImageFileName);
  }
  // Nothing was written, so a failing close loses nothing.
  ~OpenImageFile() { files_.Close(fd_); }
  OpenImageFile(const OpenImageFile&) = delete;
  OpenImageFile& operator=(const OpenImageFile&) = delete;

  int fd() const { return fd_; }

 private:
  FileSystem& files_;
  int fd_ = -1;
};

// Feeds the file to `reader` piece by piece until it has what it wants or the
// file ends.
void ReadFields(FileSystem& files, PictureFieldReader& reader) {
  const OpenImageFile file(files);
  std::vector<std::uint8_t> chunk(kChunkBytes);
  off_t offset = 0;
  while (!reader.finished()) {
    // A hole holds zero bytes, which the reader drops: it is passed over,
    // so a huge sparse file ends as soon as its data does. A file system
    // that cannot tell holes (EINVAL) is read as it stands.
    const off_t data = files.NextData(file.fd(), offset);
    if (data < 0 && errno == ENXIO) {
      reader.EndOfData();
      break;
    }
    if (data > offset) offset = data;
    const ssize_t got = files.ReadAt(file.fd(), chunk.data(), chunk.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailOnFile(FileErrorMessage(errno, FileStep::kRead), kRowerImageFileName);
    if (got == 0) {
      reader.EndOfData();
      break;
    }
    reader.Feed(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(got)));
    offset += static_cast<off_t>(got);
  }
}

}  // namespace

void LoadRowerImages(RowerImage& a, RowerImage& b, std::int16_t count, FileSystem& files) {
  if (count > static_cast<std::int16_t>(kRowerImageWords)) Fail(message::kIllegalFunctionCall);
  const std::size_t words = count > 0 ? static_cast<std::size_t>(count) : 0;
  PictureFieldReader reader(2 * words);
  ReadFields(files, reader);
  const PictureNumbers& numbers = reader.result();
  if (!numbers.failure.empty()) FailOnFile(numbers.failure, kRowerImageFileName);
  const auto first = numbers.values.begin();
  std::copy(first, first + static_cast<std::ptrdiff_t>(words), a.begin());
  std::copy(first + static_cast<std::ptrdiff_t>(words), numbers.values.end(), b.begin());
}

}  // namespace vornak

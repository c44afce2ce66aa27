// The profile record on arbitrary bytes: decoding any 54 bytes and encoding
// the result gives the same bytes back; encoding any record and decoding it
// gives the record with its texts cut or filled to their fields; and
// LoadRecord on a real file holding the input reads what DecodeRecord reads
// from its first 54 bytes, without changing the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/program_end.h"
#include "storage/record_file.h"
#include "storage/record_layout.h"

namespace vornak::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Puts each input to three uses: as the bytes of one record, as the source of a made-up record,
// and as the content of a file. CheckLayout runs first and works in memory only. CheckLoadRecord
// then writes the input into a folder shared by all inputs of the process and lets LoadRecord read
// it through FolderFileSystem. FirstRecordBytes gives both checks the same view of the input.
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kDateWidth = 10;

RecordBytes FirstRecordBytes(Bytes data) {
  RecordBytes bytes{};  // a short file reads as zeros where it ends
  // The smaller size bounds the copy: 60 bytes of input give their first 54, and 10 bytes leave 44
  // zeros behind them.
  std::copy_n(data.begin(), std::min(data.size(), bytes.size()), bytes.begin());
  return bytes;
}

// Texts compare with their padding, so a name of 2 letters differs from the same name filled to
// 20. A field missing here would go unchecked in both callers.
bool SameRecord(const TrainerRecord& a, const TrainerRecord& b) {
  return a.name == b.name && a.age == b.age && a.startDate == b.startDate && a.lastDate == b.lastDate &&
         a.level == b.level && a.rate == b.rate && a.tension == b.tension && a.pulse.rates == b.pulse.rates;
}

// One resize does both jobs: 31 characters are cut to 20, and 3 characters get 17 spaces.
std::string Fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A record drawn from the input: texts of any length, numbers of any value.
class RecordMaker {
 public:
  explicit RecordMaker(Bytes data) : data_(data) {}
  // The order of these statements decides which input bytes feed which field, so reordering them
  // changes what a saved input stands for.
  TrainerRecord Make() {
    TrainerRecord record;
    record.name = Text();
    record.startDate = Text();
    record.lastDate = Text();
    record.age = Number();
    record.level = Number();
    record.rate = Number();
    record.tension = Number();
    for (std::int16_t& rate : record.pulse.rates) rate = Number();
    return record;
  }

 private:
  std::uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  // The length byte is taken modulo 32, which reaches both sides of the two field widths: 45 gives
  // 13, so a name is filled and a date is cut.
  std::string Text() {
    const std::size_t length = std::min<std::size_t>(Byte() % 32, data_.size() - at_);
    std::string text(reinterpret_cast<const char*>(data_.data() + at_), length);
    at_ += length;
    return text;
  }
  std::int16_t Number() {
    // Read in a statement of its own, because the operands of | have no fixed order of evaluation.
    // The bytes FE FF give 0xFFFE, which is -2.
    const auto low = Byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | Byte() << 8));
  }
  Bytes data_;
  std::size_t at_ = 0;
};

void CheckLayout(Bytes data) {
  const RecordBytes bytes = FirstRecordBytes(data);
  const TrainerRecord decoded = DecodeRecord(bytes);
  FUZZ_REQUIRE(decoded.name.size() == kNameWidth);
  FUZZ_REQUIRE(decoded.startDate.size() == kDateWidth && decoded.lastDate.size() == kDateWidth);
  FUZZ_REQUIRE(EncodeRecord(decoded) == bytes);

  const TrainerRecord made = RecordMaker(data).Make();
  // The numbers are copied as they are, so only the three texts may change on the way through the
  // bytes.
  TrainerRecord expected = made;
  expected.name = Fitted(made.name, kNameWidth);
  expected.startDate = Fitted(made.startDate, kDateWidth);
  expected.lastDate = Fitted(made.lastDate, kDateWidth);
  FUZZ_REQUIRE(SameRecord(DecodeRecord(EncodeRecord(made)), expected));
}

// A private folder for the record file, made once and removed at the end.
class RecordFolder {
 public:
  RecordFolder() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vornak-record-fuzz-XXXXXX";
    // mkdtemp overwrites the six X in place, so from here on path_ holds the real name that open
    // and rmdir need.
    FUZZ_REQUIRE(mkdtemp(path_.data()) != nullptr);
    fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FUZZ_REQUIRE(fd_ >= 0);
  }
  // The order matters: unlinkat needs fd_ still open, and rmdir removes only an empty folder.
  ~RecordFolder() {
    unlinkat(fd_, kRecordFileName, 0);
    close(fd_);
    rmdir(path_.c_str());
  }
  // A copy would close the same descriptor and remove the same folder a second time.
  RecordFolder(const RecordFolder&) = delete;
  RecordFolder& operator=(const RecordFolder&) = delete;

  int fd() const { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// The real file system, with names taken inside the private folder.
class FolderFileSystem : public FileSystem {
 public:
  explicit FolderFileSystem(int folder) : folder_(folder) {}
  int OpenFolderOf(const char* path, bool, std::string& name) override {
    FUZZ_REQUIRE(std::strcmp(path, kRecordFileName) == 0);
    name = path;
    // The duplicate is the caller's own: closing it leaves folder_ open for the next input.
    return fcntl(folder_, F_DUPFD_CLOEXEC, 0);
  }
  // This and the other overrides that end in Broken turn a call that loading should not make into
  // a failure.
  int MakeFolder(const char*, mode_t) override { Broken("the profile's folder is there", __FILE__, __LINE__); }
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
    return RealFileSystem().OpenAt(folder, name, flags, mode);
  }
  int ReadLink(int fd, std::string& target) override { return RealFileSystem().ReadLink(fd, target); }
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override {
    return RealFileSystem().ReadAt(fd, buffer, size, offset);
  }
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override {
    return RealFileSystem().WriteAt(fd, buffer, size, offset);
  }
  ssize_t Write(int, const void*, std::size_t) override { Broken("the profile is never appended to", __FILE__, __LINE__); }
  int Close(int fd) override { return RealFileSystem().Close(fd); }
  off_t NextData(int, off_t) override { Broken("the profile is read as a whole", __FILE__, __LINE__); }
  off_t SizeOf(int fd) override { return RealFileSystem().SizeOf(fd); }
  int Sync(int fd) override { return RealFileSystem().Sync(fd); }
  int Status(int fd, struct stat& status) override { return RealFileSystem().Status(fd, status); }
  int ChangeMode(int, mode_t) override { Broken("the profile's mode is never changed", __FILE__, __LINE__); }
  int Rename(int, const char*, const char*) override { Broken("the profile is never renamed", __FILE__, __LINE__); }
  int Remove(int, const char*) override { Broken("the profile is never removed", __FILE__, __LINE__); }
  int Lock(int) override { Broken("the profile's folder is locked by the program, not here", __FILE__, __LINE__); }

 private:
  int folder_;
};

void WriteFile(int folder, Bytes data) {
  // Without O_TRUNC a shorter input would keep the tail of a longer one before it.
  const int fd = openat(folder, kRecordFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_REQUIRE(fd >= 0);
  FUZZ_REQUIRE(write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size()));
  FUZZ_REQUIRE(close(fd) == 0);
}

std::vector<std::uint8_t> ReadFile(int folder) {
  const int fd = openat(folder, kRecordFileName, O_RDONLY | O_CLOEXEC);
  FUZZ_REQUIRE(fd >= 0);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    // Zero has already ended the loop, so this catches a failed read before n is used as a length.
    FUZZ_REQUIRE(n > 0);
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  FUZZ_REQUIRE(close(fd) == 0);
  return bytes;
}

void CheckLoadRecord(Bytes data) {
  // Made on the first call and removed when the process exits normally.
  static RecordFolder folder;
  FolderFileSystem files(folder.fd());
  WriteFile(folder.fd(), data);
  TrainerRecord record;
  // No content is a reason to fail, not even an empty file, so a ProgramEnd is reported with its
  // message and counts as a failure.
  try {
    LoadRecord(record, files);
  } catch (const ProgramEnd& end) {
    std::fprintf(stderr, "LoadRecord failed: %s\n", end.message.c_str());
    Broken("LoadRecord reads any file it may open", __FILE__, __LINE__);
  }
  FUZZ_REQUIRE(SameRecord(record, DecodeRecord(FirstRecordBytes(data))));
  const std::vector<std::uint8_t> after = ReadFile(folder.fd());
  // With both ends given, equal compares the lengths too, so a short file filled up to 54 bytes
  // would fail here.
  FUZZ_REQUIRE(std::equal(after.begin(), after.end(), data.begin(), data.end()));
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const vornak::fuzz::Bytes data(bytes, size);
  vornak::fuzz::CheckLayout(data);
  vornak::fuzz::CheckLoadRecord(data);
  return 0;
}

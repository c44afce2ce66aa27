/*
 * Checks how LoadRowerImages fills two images from one text file: the first `count` numbers go to
 * image A, the next `count` to image B. The fixture works in a scratch folder and removes the
 * picture file there, so each test writes its own content or leaves the file missing. Tests then
 * compare the images, or pass the load to FailureOf and compare the message it ended with. Where
 * opens, closes or bytes are counted, or an errno has to be forced, FakeFileSystem takes the place
 * of RealFileSystem.
 */
#include "storage/rower_image_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "support/fake_file_system.h"
#include "support/fatal_end.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::FailureOf;

void WriteImageFile(const std::string& text) { std::ofstream(kRowerImageFileName, std::ios::binary) << text; }

// Word n of image A is n, word n of image B is -n.
std::string NumberedFile(int count) {
  std::string text;
  // Field 500 is 500, field 501 is -1 and field 1000 is -500, so with a count of 500 a word
  // landing in the wrong image shows by its sign.
  for (int i = 1; i <= count; ++i) text += std::to_string(i <= 500 ? i : 500 - i) + "\r\n";
  return text;
}

RowerImage Filled(std::int16_t value) {
  RowerImage image;
  image.fill(value);
  return image;
}

class RowerImageFile : public ::testing::Test {
 protected:
  // The scratch folder comes with the built pictures; each test makes its own.
  void SetUp() override { std::filesystem::remove(kRowerImageFileName); }

  test::ScratchDirectory directory_;
  // Every word starts at 7, so a failed load can be shown to have changed nothing, and a short one
  // to have stopped in time.
  RowerImage a_ = Filled(7);
  RowerImage b_ = Filled(7);
};

TEST_F(RowerImageFile, FillsImageAThenImageB) {
  WriteImageFile(NumberedFile(1000) + "garbage after the last field");
  test::FakeFileSystem files;
  files.failOnWrite = true;
  LoadRowerImages(a_, b_, 500, files);
  for (std::size_t i = 0; i < kRowerImageWords; ++i) {
    ASSERT_EQ(a_[i], static_cast<std::int16_t>(i + 1));
    ASSERT_EQ(b_[i], -static_cast<std::int16_t>(i + 1));
  }
  EXPECT_EQ(files.opens, 1);
  EXPECT_EQ(files.closes, 1);
}

TEST_F(RowerImageFile, ASmallerCountFillsOnlyTheFirstWords) {
  // Commas end a field as well as line ends do, and the 6 is ended by the end of the file. With a
  // count of 3, image B starts at the fourth number, not the 501st, and index 3 of both images
  // keeps its 7.
  WriteImageFile("1,2,3,4,5,6");
  LoadRowerImages(a_, b_, 3, RealFileSystem());
  EXPECT_EQ((std::vector<std::int16_t>(a_.begin(), a_.begin() + 4)), (std::vector<std::int16_t>{1, 2, 3, 7}));
  EXPECT_EQ((std::vector<std::int16_t>(b_.begin(), b_.begin() + 4)), (std::vector<std::int16_t>{4, 5, 6, 7}));
}

TEST_F(RowerImageFile, ACountOfZeroReadsNothingButNeedsTheFile) {
  EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 0, RealFileSystem()); }), message::kFileNotFound);
  WriteImageFile("");
  LoadRowerImages(a_, b_, 0, RealFileSystem());
  EXPECT_EQ(a_, Filled(7));
  EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 501, RealFileSystem()); }), message::kIllegalFunctionCall);
}

TEST_F(RowerImageFile, MissingOrShortFilesEndTheProgram) {
  EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, RealFileSystem()); }), message::kFileNotFound);
  WriteImageFile(NumberedFile(999));
  EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, RealFileSystem()); }), message::kInputPastEnd);
  // The 1000th field exceeds the 16-bit maximum of 32767, so this load fails only after 999 good
  // numbers.
  WriteImageFile(NumberedFile(999) + "70000\r\n");
  EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, RealFileSystem()); }), message::kOverflow);
  // The images change only when every field was read.
  EXPECT_EQ(a_, Filled(7));
  EXPECT_EQ(b_, Filled(7));
}

TEST_F(RowerImageFile, AFolderOfThatNameCannotBeRead) {
  std::filesystem::create_directory(kRowerImageFileName);
  EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, RealFileSystem()); }), message::kPathFileAccessError);
}

// A huge file is read only as far as its last field.
TEST_F(RowerImageFile, ReadsOnlyAsFarAsNeeded) {
  const std::string numbers = NumberedFile(1000);
  WriteImageFile(numbers + std::string(4 << 20, '9'));
  test::FakeFileSystem files;
  files.failOnWrite = true;
  LoadRowerImages(a_, b_, 500, files);
  // Reading through the 4 MiB of nines would break this bound; the 8192 bytes leave room for
  // reading ahead in blocks.
  EXPECT_LT(files.bytesRead, numbers.size() + 8192);
}

struct RefusalCase {
  bool opening;  // else reading
  int error;
  std::string_view message;
};

TEST_F(RowerImageFile, RefusalsGiveThePcMessages) {
  WriteImageFile(NumberedFile(1000));
  // Files in use (EBUSY, EAGAIN, ETXTBSY) give kPermissionDenied, while missing rights (EACCES,
  // EPERM) give kPathFileAccessError.
  for (const RefusalCase& c : {
           RefusalCase{true, ENOENT, message::kFileNotFound},
           RefusalCase{true, ENOTDIR, message::kPathFileAccessError},
           RefusalCase{true, EMFILE, message::kTooManyFiles},
           RefusalCase{true, EIO, message::kDeviceIoError},
           RefusalCase{true, EACCES, message::kPathFileAccessError},
           RefusalCase{true, EPERM, message::kPathFileAccessError},
           RefusalCase{true, EBUSY, message::kPermissionDenied},
           RefusalCase{true, EAGAIN, message::kPermissionDenied},
           RefusalCase{true, ETXTBSY, message::kPermissionDenied},
           RefusalCase{false, EIO, message::kDeviceIoError},
           RefusalCase{false, EISDIR, message::kPathFileAccessError},
           RefusalCase{false, EAGAIN, message::kPermissionDenied},
           RefusalCase{false, ENOLCK, message::kPermissionDenied},
       }) {
    test::FakeFileSystem files;
    files.failOnWrite = true;
    const int error = c.error;
    if (c.opening) {
      files.refuseOpen = [error](const char*, int) { return error; };
    } else {
      files.refuseRead = error;
    }
    EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, files); }), c.message)
        << (c.opening ? "open " : "read ") << std::strerror(c.error);
    EXPECT_EQ(files.closes, files.opens) << "the file stays open after a failure";
  }
}

// A sparse file (holes of gigabytes, as `truncate -s 8G` makes them) is
// read only where it holds data: the holes' zero bytes are dropped by the
// reader anyway, so the result is what reading every byte would give, but
// without reading gigabytes first.
TEST_F(RowerImageFile, HolesOfASparseFileArePassedOver) {
  constexpr off_t kHole = off_t{8} << 30;
  const auto sparse = [&](const std::string& before, const std::string& after) {
    std::filesystem::remove(kRowerImageFileName);
    WriteImageFile(before);
    std::filesystem::resize_file(kRowerImageFileName, static_cast<std::uintmax_t>(before.size() + kHole));
    if (!after.empty()) std::ofstream(kRowerImageFileName, std::ios::binary | std::ios::app) << after;
    const int fd = ::open(kRowerImageFileName, O_RDONLY | O_CLOEXEC);
    // Where no holes are kept, SEEK_HOLE answers the end of the file, which is at least
    // before.size() + kHole, so the comparison is then false.
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    ::close(fd);
    return hole < static_cast<off_t>(before.size() + kHole);  // the file system keeps holes
  };
  const std::string numbers = NumberedFile(1000);
  // The match starts at the line end after 500; adding 2 steps over it, so the hole falls between
  // fields 500 and 501 and splits no number.
  const std::size_t half = numbers.find("\r\n-1\r\n") + 2;  // where image B begins
  if (!sparse(numbers.substr(0, half), numbers.substr(half))) GTEST_SKIP() << "this file system keeps no holes";
  test::FakeFileSystem files;
  LoadRowerImages(a_, b_, 500, files);
  EXPECT_EQ(a_[499], 500);
  EXPECT_EQ(b_[0], -1);
  EXPECT_LT(files.bytesRead, std::size_t{1} << 20);

  // Here the hole runs to the end of the file, so image B has no fields: the load has to report
  // the end without reading 8 GiB of zeros.
  ASSERT_TRUE(sparse(numbers.substr(0, half), ""));
  test::FakeFileSystem ended;
  EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, ended); }), message::kInputPastEnd);
  EXPECT_LT(ended.bytesRead, std::size_t{1} << 20);
  std::filesystem::remove(kRowerImageFileName);
}

}  // namespace
}  // namespace vornak

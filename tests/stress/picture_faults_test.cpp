// The picture file missing, cut short, garbled, huge or holding values out of
// range: the start ends through the fatal report before the main loop, so no
// profile is created; pictures that read but do not fit the strip end the
// first pass; whatever follows the 1000th number is never read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include "storage/record_file.h"
#include "support/fatal_end.h"
#include "support/file_restrictions.h"
#include "support/isolated_run.h"
#include "support/profile_bytes.h"
#include "support/program_run.h"
#include "support/screen_reading.h"
#include "support/special_files.h"

namespace vornak {
namespace {

using test::Bytes;
using test::ExpectFatalEnd;
using test::IsolatedRun;
using test::kAwaitReport;

constexpr const char* kPicture = "vornak20.pic";
const std::string kExit = "until SELECTION:? \ntype x\nkey Enter\n";
constexpr std::size_t kHugeBytes = 50u * 1000u * 1000u;

// The 1000 numbers of the program's own pictures, as written in the file.
std::vector<std::string> ProgramFields() {
  std::ifstream file(VORNAK_PICTURE_FILE, std::ios::binary);
  std::vector<std::string> fields;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    fields.push_back(line);
  }
  return fields;
}

std::string Lines(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) text += field + "\r\n";
  return text;
}

std::string WithField(std::size_t number, const std::string& value) {
  std::vector<std::string> fields = ProgramFields();
  fields.at(number - 1) = value;
  return Lines(fields);
}

void WritePicture(const std::string& text) { std::ofstream(kPicture, std::ios::binary | std::ios::trunc) << text; }

// `head`, then `count` times the byte `digit`, written in pieces so that the
// test never holds the whole file.
void WriteHugePicture(const std::string& head, char digit, std::size_t count) {
  std::ofstream file(kPicture, std::ios::binary | std::ios::trunc);
  file << head;
  const std::string piece(1u << 20, digit);
  for (std::size_t left = count; left > 0;) {
    const std::size_t n = std::min(left, piece.size());
    file.write(piece.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

// Bytes from a fixed seed, so the garbage is the same on every run.
std::string RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// 1000 fields of bytes that hold no number: every word of both pictures is 0.
std::string FieldsWithoutNumbers() {
  std::mt19937 random(1990);
  const std::string letters = "abcfgijklmnpqrstuvwxyzGHIJ!\"'()*/:;<=>?@[]^_`{|}~\x01\x7f\x80\xfe\xff";
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    for (auto n = 1 + random() % 6; n > 0; --n) text += letters[random() % letters.size()];
    text += i % 2 == 0 ? "," : "\r\n";
  }
  return text;
}

bool NoSetUp(std::string&) { return true; }

class PictureFaults : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove(kPicture); }
  test::ScratchDirectory directory_;
};

struct StartFailure {
  const char* what;
  std::function<void()> make;
  std::string_view message;
};

TEST_F(PictureFaults, FilesThatCannotBeReadEndTheStartWithoutAProfile) {
  const std::vector<std::string> fields = ProgramFields();
  ASSERT_EQ(fields.size(), 1000u);
  const std::vector<std::string> first999(fields.begin(), fields.begin() + 999);
  const std::vector<std::string> first500(fields.begin(), fields.begin() + 500);
  const std::vector<std::string> last500(fields.begin() + 500, fields.end());
  const StartFailure cases[] = {
      {"missing", [] {}, "File not found"},
      {"empty", [] { WritePicture(""); }, "Input past end of file"},
      {"999 numbers", [&] { WritePicture(Lines(first999)); }, "Input past end of file"},
      {"a byte 26 after number 500", [&] { WritePicture(Lines(first500) + "\x1a" + Lines(last500)); },
       "Input past end of file"},
      // The lines run together into numbers far too big.
      {"lines ending in LF alone",
       [&] {
         std::string text;
         for (const std::string& field : fields) text += field + "\n";
         WritePicture(text);
       },
       "Overflow"},
      {"4 KiB of random bytes", [] { WritePicture(RandomBytes(4096, 20260704)); }, "Input past end of file"},
      {"65535 as number 1", [] { WritePicture(WithField(1, "65535")); }, "Overflow"},
      {"-32769 as number 1000", [] { WritePicture(WithField(1000, "-32769")); }, "Overflow"},
      {"32767.5 as number 3", [] { WritePicture(WithField(3, "32767.5")); }, "Overflow"},
      {"1E39 as number 2", [] { WritePicture(WithField(2, "1E39")); }, "Overflow"},
      {"1D309 as number 700", [] { WritePicture(WithField(700, "1D309")); }, "Overflow"},
      {"&H10000 as number 4", [] { WritePicture(WithField(4, "&H10000")); }, "Overflow"},
      {"40000% as number 5", [] { WritePicture(WithField(5, "40000%")); }, "Type mismatch"},
      {"2.5& as number 999", [] { WritePicture(WithField(999, "2.5&")); }, "Type mismatch"},
      {"a folder of that name", [] { std::filesystem::create_directory(kPicture); }, "Path/File access error"},
  };
  for (const StartFailure& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kPicture);
    std::filesystem::remove(kRecordFileName);
    c.make();
    const IsolatedRun isolated = test::RunIsolated(NoSetUp, kAwaitReport);
    ExpectFatalEnd(isolated.run, c.message);
    EXPECT_FALSE(isolated.profileAfter.has_value()) << "the profile is not opened before the pictures are read";
  }
}

// A FIFO would block the open until someone writes, a link to a zero device
// would feed NUL bytes (which are dropped, so no field ever ends) for ever,
// a socket or a null device would give errors that name no file: each ends the
// start at once. The run has a deadline: a program that hangs is ended by
// SIGALRM and fails the test.
TEST_F(PictureFaults, NamesThatAreNoRegularFileEndTheStartAtOnce) {
  constexpr unsigned kDeadline_s = 10;
  const StartFailure cases[] = {
      {"a FIFO", [] { test::MakeFifo(kPicture); }, "Path/File access error"},
      {"a link to a zero device",
       [] {
         if (test::MakeDeviceNode(test::Device::kZero, "zero")) std::filesystem::create_symlink("zero", kPicture);
       },
       "Path/File access error"},
      {"a link to a null device",
       [] {
         if (test::MakeDeviceNode(test::Device::kNull, "null")) std::filesystem::create_symlink("null", kPicture);
       },
       "Path/File access error"},
      {"a socket", [] { test::MakeSocket(kPicture); }, "Path/File access error"},
  };
  for (const StartFailure& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kPicture);
    std::filesystem::remove(kRecordFileName);
    c.make();
    if (!std::filesystem::exists(std::filesystem::symlink_status(kPicture))) {
      std::cout << "skipped " << c.what << ": it cannot be made here\n";
      continue;
    }
    const IsolatedRun isolated = test::RunIsolated(
        [](std::string&) {
          alarm(kDeadline_s);
          return true;
        },
        kAwaitReport);
    ExpectFatalEnd(isolated.run, c.message);
    EXPECT_FALSE(isolated.profileAfter.has_value());
  }
}

TEST_F(PictureFaults, UnreadableFileIsAnAccessError) {
  WritePicture(Lines(ProgramFields()));
  ASSERT_EQ(chmod(kPicture, 0), 0);
  ASSERT_EQ(chmod(".", 0755), 0);
  const IsolatedRun isolated = test::RunIsolated(
      [](std::string& why) {
        if (!test::BecomeUnprivilegedUser(why)) return false;
        if (access(kPicture, R_OK) != 0) return true;
        why = "the picture file is still readable";
        return false;
      },
      kAwaitReport);
  if (!isolated.skipped.empty()) GTEST_SKIP() << isolated.skipped;
  ExpectFatalEnd(isolated.run, "Path/File access error");
  EXPECT_FALSE(isolated.profileAfter.has_value());
}

// A first number of 50 MB of digits is beyond every real: the reader goes
// through it in bounded memory.
TEST_F(PictureFaults, HugeNumberIsAnOverflowReadInLittleMemory) {
  WriteHugePicture("", '9', kHugeBytes);
  const long before_KiB = test::ResidentMemoryKiB();
  const IsolatedRun isolated = test::RunIsolated(NoSetUp, kAwaitReport);
  ExpectFatalEnd(isolated.run, "Overflow");
  EXPECT_FALSE(isolated.profileAfter.has_value());
  const long grown_KiB = isolated.peakMemoryKiB - before_KiB;
  EXPECT_LT(grown_KiB, 16 * 1024) << "the run's memory grew by " << grown_KiB << " KiB for a file of 50 MB";
}

// Pictures that read but do not fit the course strip: the first pass opens
// the profile, then the first drawing of image B fails.
TEST_F(PictureFaults, PicturesThatDoNotFitTheStripEndTheFirstPass) {
  const StartFailure cases[] = {
      {"1000 fields without numbers (0 x 0 pictures)", [] { WritePicture(FieldsWithoutNumbers()); },
       "Illegal function call"},
      {"image B higher than the strip",
       [] {
         std::vector<std::string> fields = ProgramFields();
         fields[500] = "8";
         fields[501] = "48";
         WritePicture(Lines(fields));
       },
       "Illegal function call"},
      {"image B larger than its 1000 bytes",
       [] {
         std::vector<std::string> fields = ProgramFields();
         fields[500] = "200";
         fields[501] = "40";
         WritePicture(Lines(fields));
       },
       "Illegal function call"},
      {"image B of negative width",
       [] {
         std::vector<std::string> fields = ProgramFields();
         fields[500] = "-8";
         WritePicture(Lines(fields));
       },
       "Illegal function call"},
  };
  for (const StartFailure& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kRecordFileName);
    c.make();
    const IsolatedRun isolated = test::RunIsolated(NoSetUp, kAwaitReport);
    ExpectFatalEnd(isolated.run, c.message);
    EXPECT_EQ(isolated.profileAfter, Bytes{});
  }
}

// Image A fits the strip at the start but not at the end of the course: the
// workout fails at its last strokes, and nothing of it is saved.
TEST_F(PictureFaults, PictureTooWideForTheEndOfTheCourseEndsTheWorkout) {
  std::vector<std::string> fields = ProgramFields();
  fields[0] = "80";  // image A: 80 x 20, 804 bytes of its block
  fields[1] = "20";
  WritePicture(Lines(fields));
  const std::string profile =
      "until SELECTION:? \ntype c\nkey Enter\ntype y\nkey Enter\ntype Anna\nkey Enter\n"
      "type 30\nkey Enter\nuntil SELECTION:? \n";
  const IsolatedRun isolated = test::RunIsolated(NoSetUp, profile + "type s\nkey Enter\n" + kAwaitReport);
  ExpectFatalEnd(isolated.run, "Illegal function call");
  ASSERT_TRUE(isolated.profileAfter.has_value());
  EXPECT_EQ(test::ProfileRecord(*isolated.profileAfter).pulse.rates[0], 171) << "the reset's pulse, no workout's";
  EXPECT_GT(isolated.run.end.count(), std::int64_t{500} * 1000000000) << "the last strokes, not the first";
}

TEST_F(PictureFaults, WhatFollowsTheLastNumberIsNeverRead) {
  const std::string pictures = Lines(ProgramFields());
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"values out of range and binary bytes",
       [&] { WritePicture(pictures + "65535\r\n&H10000%" + RandomBytes(512, 7)); }},
      {"50 MB of digits", [&] { WriteHugePicture(pictures, '7', kHugeBytes); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const IsolatedRun isolated = test::RunIsolated(NoSetUp, kExit);
    EXPECT_EQ(isolated.run.status, 0) << isolated.run.output;
    EXPECT_LE(isolated.pictureBytesRead, pictures.size() + 8192) << "read only as far as the last number";
  }
}

}  // namespace
}  // namespace vornak

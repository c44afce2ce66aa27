// The workout log file: appending a line, and reading the log back.
#include "logbook/log_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

#include "logbook/utf8_text.h"
#include "storage/file_places.h"
#include "support/child_process.h"
#include "support/fake_file_system.h"
#include "support/program_run.h"
#include "support/special_files.h"

namespace vornak {
namespace {

LogEntry SampleEntry() {
  LogEntry e;
  e.start = {1990, 7, 15, 9, 0, 19, 120};
  e.name = "Anna Berg";
  e.age = 42;
  e.level = 2;
  e.tension = 1;
  e.rate = 15;
  e.repetitions = 5;
  e.workMinutes = 1.5f;
  e.restMinutes = 1;
  e.beats15 = 30;
  e.pulseBpm = 120;
  e.zoneLower = 126;
  e.zoneUpper = 162;
  e.move = LevelMove::kSame;
  e.levelAfter = 2;
  e.tensionAfter = 1;
  e.lengthSeconds = 812;
  e.workSeconds = 88;
  e.restSeconds = 60;
  return e;
}

const std::string kSampleLine = "1990-07-15T09:00:19+02:00,Anna Berg,42,2,1,15,5,1.5,1,30,120,126,162,same,2,1,812,88,60,,\n";

std::string LogText() {
  std::ifstream file(kLogbookFileName, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteLog(const std::string& text) { std::ofstream(kLogbookFileName, std::ios::binary) << text; }

class LogFile : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

TEST_F(LogFile, FirstAppendWritesTheHeaderThenLinesFollow) {
  EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()), "");
  EXPECT_EQ(LogText(), std::string(kLogHeader) + kSampleLine);
  EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()), "");
  EXPECT_EQ(LogText(), std::string(kLogHeader) + kSampleLine + kSampleLine);
  // An empty file, as a crash right after its creation leaves it.
  WriteLog("");
  EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()), "");
  EXPECT_EQ(LogText(), std::string(kLogHeader) + kSampleLine);
}

// Nothing that is in the log is ever cut or overwritten: a last line
// without its line end (an editor's save, or a write cut off) is ended
// first, a header cut off is completed, and the file's own line ends are
// kept.
TEST_F(LogFile, AppendKeepsEveryByteThatWasThere) {
  const std::string header = std::string(kLogHeader).substr(0, kLogHeader.size() - 1);
  const std::string line = kSampleLine.substr(0, kSampleLine.size() - 1);
  const std::string complete = header + "\n" + line + "\n";
  std::string quoted;  // the header as csv.QUOTE_ALL writes it
  for (std::size_t at = 0; at <= header.size();) {
    const std::size_t comma = std::min(header.find(',', at), header.size());
    quoted += (at == 0 ? "\"" : ",\"") + header.substr(at, comma - at) + "\"";
    at = comma + 1;
  }
  // A lifetime of workouts: more than the reader takes in one block.
  std::string lifetime = complete;
  while (lifetime.size() <= 3 * 65536) lifetime += kSampleLine;  // 64 KiB a block
  const std::size_t lifetimeWorkouts = (lifetime.size() - complete.size()) / kSampleLine.size() + 1;
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    std::size_t workouts;  // read back afterwards; a damaged line is passed over
  };
  const Case cases[] = {
      {"a last line without its end", header + "\n" + line, header + "\n" + line + "\n" + kSampleLine, 2},
      {"a write cut off", complete + "1990-07-16T09:0", complete + "1990-07-16T09:0\n" + kSampleLine, 2},
      {"a long damaged last line", complete + std::string(5000, 'x'),
       complete + std::string(5000, 'x') + "\n" + kSampleLine, 2},
      {"a header cut off", "start,na", header + "\n" + kSampleLine, 1},
      {"a header without its end", header, header + "\n" + kSampleLine, 1},
      {"CR LF line ends", header + "\r\n" + line + "\r\n", header + "\r\n" + line + "\r\n" + line + "\r\n", 2},
      {"CR line ends", header + "\r" + line + "\r", header + "\r" + line + "\r" + line + "\r", 2},
      {"CR line ends, the last line open", header + "\r" + line, header + "\r" + line + "\r" + line + "\r", 2},
      {"a byte-order mark", "\xEF\xBB\xBF" + complete, "\xEF\xBB\xBF" + complete + kSampleLine, 2},
      {"a quoted header", quoted + "\r\n" + line + "\r\n", quoted + "\r\n" + line + "\r\n" + line + "\r\n", 2},
      {"a log larger than the reader's block", lifetime, lifetime + kSampleLine, lifetimeWorkouts + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLog(c.before);
    EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()), "");
    EXPECT_EQ(LogText(), c.after);
    EXPECT_EQ(ReadLog(RealFileSystem()).entries.size(), c.workouts);
  }
}

// A log begun before the paced lengths were logged keeps its 17 fields: its
// old lines read with the lengths unknown (0), and new lines take its form,
// so a spreadsheet's columns stay where they were.
TEST_F(LogFile, ALogOfTheOlderLayoutKeepsItsLayout) {
  const std::string header = std::string(kLogHeader.substr(0, kLogHeader.find(",work_s")));
  const std::string oldLine = kSampleLine.substr(0, kSampleLine.find(",88,60,")) + "\n";
  WriteLog(header + "\n" + oldLine);
  EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()), "");
  EXPECT_EQ(LogText(), header + "\n" + oldLine + oldLine);
  const ParsedLog log = ReadLog(RealFileSystem());
  EXPECT_EQ(log.warnings, std::vector<std::string>{});
  LogEntry old = SampleEntry();
  old.workSeconds = 0;
  old.restSeconds = 0;
  EXPECT_EQ(log.entries, std::vector<LogEntry>(2, old));
}

// A log begun before the strap's rates were logged keeps its 19 fields, also
// for a workout rowed with a strap; its lines read with no rates.
TEST_F(LogFile, ALogWithoutTheHeartRateFieldsKeepsItsLayout) {
  const std::string header = std::string(kLogHeader.substr(0, kLogHeader.find(",hr_avg_bpm")));
  const std::string oldLine = kSampleLine.substr(0, kSampleLine.find(",,\n")) + "\n";
  WriteLog(header + "\n" + oldLine);
  LogEntry strapped = SampleEntry();
  strapped.heartRateAverage = 130;
  strapped.heartRateMax = 150;
  EXPECT_EQ(AppendToLog(strapped, RealFileSystem()), "");
  EXPECT_EQ(LogText(), header + "\n" + oldLine + oldLine);
  const ParsedLog log = ReadLog(RealFileSystem());
  EXPECT_EQ(log.warnings, std::vector<std::string>{});
  EXPECT_EQ(log.entries, std::vector<LogEntry>(2, SampleEntry()));
}

// A file of that name that the program did not write is never changed.
TEST_F(LogFile, FileThatIsNoLogIsLeftAlone) {
  for (const std::string& text : {std::string("date;pulse\n07-15-1990;120\n"), std::string("\x89PNG\r\n"),
                                  std::string(5000, 'x'), std::string(kLogHeader).insert(0, "x")}) {
    WriteLog(text);
    EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()),
              "vornak20-logbook.csv is not a workout log as this program writes it; it is left alone");
    EXPECT_EQ(LogText(), text);
  }
}

// What the disk took of a line stays; the next append ends it and goes on.
TEST_F(LogFile, WriteTheDiskTakesOnlyPartOfStaysAndIsEndedNextTime) {
  const std::string before = std::string(kLogHeader) + kSampleLine;
  WriteLog(before);
  test::FakeFileSystem files;
  files.diskSpace = 10;
  EXPECT_EQ(AppendToLog(SampleEntry(), files), "cannot write vornak20-logbook.csv (No space left on device)");
  EXPECT_EQ(LogText(), before + kSampleLine.substr(0, 10));
  EXPECT_EQ(files.closes, files.opens);
  EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()), "");
  EXPECT_EQ(LogText(), before + kSampleLine.substr(0, 10) + "\n" + kSampleLine);
}

// The file size limit (ulimit -f) cuts the line short: the message names
// the limit, not a full disk, and what was taken stays to be ended next time.
TEST_F(LogFile, TheFileSizeLimitIsToldAsSuch) {
  const std::string before = std::string(kLogHeader) + kSampleLine;
  WriteLog(before);
  const test::ChildOutcome outcome = test::RunInChild([&](std::string& report) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(before.size() + 10), static_cast<rlim_t>(before.size() + 10)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return test::kChildCannotSetUp;
    report = AppendToLog(SampleEntry(), RealFileSystem());
    return 0;
  });
  ASSERT_EQ(outcome.exitCode, 0) << outcome.report;
  EXPECT_EQ(outcome.report, "cannot write vornak20-logbook.csv (File too large)");
  EXPECT_EQ(LogText(), before + kSampleLine.substr(0, 10));
}

// Another copy of the program appends between this one's look at the file
// and its write: both lines are there, whole.
TEST_F(LogFile, AppendsAtTheSameTimeKeepBothLines) {
  LogEntry other = SampleEntry();
  other.name = "Bo Lind";
  const std::string otherLine = LogLine(other);
  WriteLog(std::string(kLogHeader) + kSampleLine);
  test::FakeFileSystem files;
  bool appended = false;
  files.beforeWrite = [&] {
    if (std::exchange(appended, true)) return;
    EXPECT_EQ(AppendToLog(other, RealFileSystem()), "");
  };
  EXPECT_EQ(AppendToLog(SampleEntry(), files), "");
  EXPECT_EQ(LogText(), std::string(kLogHeader) + kSampleLine + otherLine + kSampleLine);
}

TEST_F(LogFile, RefusalsAreToldAndChangeNothing) {
  const std::string before = std::string(kLogHeader) + kSampleLine;
  struct Case {
    const char* what;
    std::function<void(test::FakeFileSystem&)> refuse;
    std::string told;
  };
  const Case cases[] = {
      {"open", [](test::FakeFileSystem& f) { f.refuseOpen = [](const char*, int) { return EACCES; }; },
       "cannot open vornak20-logbook.csv (Permission denied)"},
      {"read", [](test::FakeFileSystem& f) { f.refuseRead = EIO; },
       "cannot read vornak20-logbook.csv (Input/output error)"},
      {"write", [](test::FakeFileSystem& f) { f.refuseWrite = EDQUOT; },
       "cannot write vornak20-logbook.csv (Disk quota exceeded)"},
      {"close", [](test::FakeFileSystem& f) { f.refuseClose = EIO; },
       "cannot write vornak20-logbook.csv (Input/output error)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLog(before);
    test::FakeFileSystem files;
    c.refuse(files);
    EXPECT_EQ(AppendToLog(SampleEntry(), files), c.told);
    EXPECT_EQ(files.closes, files.opens);
    if (std::string(c.what) != "close") {
      EXPECT_EQ(LogText(), before);
    }
  }
}

// A name that is no regular file is never opened for a transfer: a FIFO would
// block the program after the workout, a device swallow or invent lines.
// Neither the append nor the view waits; both say why.
TEST_F(LogFile, NamesThatAreNoRegularFileAreRefusedWithoutWaiting) {
  struct Case {
    const char* what;
    std::function<bool()> make;  // false: this machine cannot make it
  };
  const Case cases[] = {
      {"fifo", [] { return ::mkfifo(kLogbookFileName, 0600) == 0; }},
      {"a link to a device",
       [] {
         if (!test::MakeDeviceNode(test::Device::kZero, "zero")) return false;
         std::filesystem::create_symlink("zero", kLogbookFileName);
         return true;
       }},
      {"folder", [] { return std::filesystem::create_directory(kLogbookFileName); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kLogbookFileName);
    std::filesystem::remove("zero");
    if (!c.make()) {
      std::cout << "skipped " << c.what << ": " << std::strerror(errno) << "\n";
      continue;
    }
    ::alarm(10);  // a blocking open ends the test instead of hanging it
    EXPECT_EQ(AppendToLog(SampleEntry(), RealFileSystem()),
              std::string(kLogbookFileName) + " is no regular file; it is left alone");
    EXPECT_EQ(ReadLog(RealFileSystem()).error, std::string(kLogbookFileName) + " is no regular file; it is left alone");
    ::alarm(0);
  }
}

// The log swapped for a link to another file between the look at its name
// and its open (another user who may write the folder): nothing is written.
TEST_F(LogFile, ALogSwappedForALinkWhileItIsOpenedIsLeftAlone) {
  WriteLog(std::string(kLogHeader) + kSampleLine);
  std::ofstream("other") << "keep";
  test::FakeFileSystem files;
  files.beforeOpen = [](const char*, int) {
    std::filesystem::remove(kLogbookFileName);
    std::filesystem::create_symlink("other", kLogbookFileName);
  };
  files.failOnWrite = true;
  EXPECT_EQ(AppendToLog(SampleEntry(), files), std::string(kLogbookFileName) + " is no regular file; it is left alone");
  std::ifstream other("other");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "keep");
}

// A name edited in by hand with characters that reorder or hide text (a
// right-to-left override would turn the view's columns around): the line is
// read, each such character shown as U+FFFD, the others kept.
TEST_F(LogFile, InvisibleFormatCharactersOfANameAreShownAsReplacements) {
  const std::string replacement = "\xEF\xBF\xBD";
  for (const char* invisible : {"\xE2\x80\xAA", "\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA9", "\xE2\x80\x8B",
                                "\xE2\x80\x8E", "\xE2\x80\x8F"}) {
    SCOPED_TRACE(PrintableText(invisible));
    std::string line = kSampleLine;
    line.replace(line.find("Anna"), 4, std::string("An") + invisible + "na \xC3\xA4");
    WriteLog(std::string(kLogHeader) + line);
    const ParsedLog log = ReadLog(RealFileSystem());
    ASSERT_EQ(log.entries.size(), 1u) << (log.warnings.empty() ? log.error : log.warnings[0]);
    EXPECT_EQ(log.entries[0].name, "An" + replacement + "na \xC3\xA4 Berg");
  }
}

TEST_F(LogFile, ReadingGivesBackWhatWasWritten) {
  LogEntry odd = SampleEntry();
  odd.name = "Berg, \"Ann\" \xE2\x99\xA5";
  odd.start.utcOffsetMinutes = -570;
  odd.move = LevelMove::kDown;
  odd.workMinutes = 12.0f;
  odd.age = -5;
  ASSERT_EQ(AppendToLog(SampleEntry(), RealFileSystem()), "");
  ASSERT_EQ(AppendToLog(odd, RealFileSystem()), "");
  const ParsedLog log = ReadLog(RealFileSystem());
  ASSERT_EQ(log.error, "");
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0], SampleEntry());
  EXPECT_EQ(log.entries[1], odd);
}

// A second workout whose name the log must quote, rowed with a strap.
LogEntry QuotedNameEntry() {
  LogEntry e = SampleEntry();
  e.start = {1990, 7, 16, 18, 30, 5, -570};
  e.name = "Berg, \"Ann\"";
  e.move = LevelMove::kUp;
  e.levelAfter = 3;
  e.heartRateAverage = 132;
  e.heartRateMax = 151;
  return e;
}

// `line`, a line without its end and without quotes, with every field quoted.
std::string QuotedEveryField(std::string_view line) {
  std::string quoted = "\"";
  for (const char c : line) quoted += c == ',' ? std::string("\",\"") : std::string(1, c);
  return quoted + '"';
}

// How spreadsheets and editors save the log: each form holds the header and
// the two workouts, and reads as both, with nothing to warn of.
TEST_F(LogFile, WhatSpreadsheetsAndEditorsSaveIsRead) {
  const std::string header(kLogHeader.substr(0, kLogHeader.size() - 1));
  const std::string first = kSampleLine.substr(0, kSampleLine.size() - 1);
  const std::string second =
      "1990-07-16T18:30:05-09:30,\"Berg, \"\"Ann\"\"\",42,2,1,15,5,1.5,1,30,120,126,162,up,3,1,812,88,60,132,151";
  // As Python's csv.QUOTE_ALL writes them, numbers and all.
  const std::string quotedHeader = QuotedEveryField(header);
  const std::string quotedFirst = QuotedEveryField(first);
  const std::string quotedSecond =
      "\"1990-07-16T18:30:05-09:30\",\"Berg, \"\"Ann\"\"\",\"42\",\"2\",\"1\",\"15\",\"5\",\"1.5\",\"1\",\"30\","
      "\"120\",\"126\",\"162\",\"up\",\"3\",\"1\",\"812\",\"88\",\"60\",\"132\",\"151\"";
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a byte-order mark", bom + header + "\n" + first + "\n" + second + "\n"},
      {"every field quoted", quotedHeader + "\r\n" + quotedFirst + "\r\n" + quotedSecond + "\r\n"},
      {"some fields quoted", "\"start\"," + header.substr(6) + "\n" + first + "\n" + second + "\n"},
      {"CR LF line ends", header + "\r\n" + first + "\r\n" + second + "\r\n"},
      {"CR line ends", header + "\r" + first + "\r" + second + "\r"},
      {"mixed line ends", header + "\r\n" + first + "\r" + second + "\n"},
      {"no line end after the last line", header + "\n" + first + "\n" + second},
      {"no line end after the last CR line", header + "\r" + first + "\r" + second},
      {"blank lines", header + "\n\n" + first + "\r\n  \r\n,,,,,,,,,,,,,,,,\n" + second + "\n\n"},
      {"all at once", bom + quotedHeader + "\r" + quotedFirst + "\r\n\r\n" + quotedSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLog(c.text);
    const ParsedLog log = ReadLog(RealFileSystem());
    EXPECT_EQ(log.error, "");
    EXPECT_EQ(log.warnings, std::vector<std::string>{});
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0], SampleEntry());
    EXPECT_EQ(log.entries[1], QuotedNameEntry());
  }
}

// A damaged line in the middle of the log is left out and named; the lines
// before and after it are read (also after an open quote: a line ends at its
// line end whatever the quotes).
TEST_F(LogFile, DamagedLinesAreNamed) {
  struct Case {
    std::string text;
    std::string warning;
  };
  const std::string head(kLogHeader);
  const std::string line = kSampleLine;
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string changed = line;
    changed.replace(changed.find(from), from.size(), to);
    return head + line + changed + line;
  };
  const Case cases[] = {
      {with(",120,", ",12x,"),
       "vornak20-logbook.csv, line 3: the pulse_bpm field \"12x\" is not a whole number from -32768 to 32767"},
      {with(",120,", ",40000,"),
       "vornak20-logbook.csv, line 3: the pulse_bpm field \"40000\" is not a whole number from -32768 to 32767"},
      {with("same", "sideways"),
       "vornak20-logbook.csv, line 3: the level_move field \"sideways\" is none of up, "
       "down and same"},
      {with("1990-07-15T09", "1990-02-30T09"),
       "vornak20-logbook.csv, line 3: the start field \"1990-02-30T09:00:19+02:00\" is not a date and time such as "
       "1990-07-15T09:00:17+02:00"},
      {with(",812", ""), "vornak20-logbook.csv, line 3: 21 fields expected, 20 found"},
      {with("Anna Berg", "\"Anna"), "vornak20-logbook.csv, line 3: a quoted field has no closing quote"},
      {with("Anna Berg", "An\"na"), "vornak20-logbook.csv, line 3: a field that is not quoted holds a quote"},
      {with("Anna Berg", "Anna\x1B[2J"),
       "vornak20-logbook.csv, line 3: the name field \"Anna\\x1B[2J\" is not UTF-8 text without control "
       "characters"},
      {with("Anna Berg", "Anna \xC3"),
       "vornak20-logbook.csv, line 3: the name field \"Anna \\xC3\" is not UTF-8 text without control characters"},
      {with("1.5", "-1"), "vornak20-logbook.csv, line 3: the work_minutes field \"-1\" is not a number of minutes"},
      {with("812", "-3"), "vornak20-logbook.csv, line 3: the length_s field \"-3\" is not a whole number of seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteLog(c.text);
    const ParsedLog log = ReadLog(RealFileSystem());
    EXPECT_EQ(log.error, "");
    EXPECT_EQ(log.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(log.entries, std::vector<LogEntry>(2, SampleEntry()));
  }
}

// The heart-rate fields hold only what a heart beats, 25 to 250 a minute.
// A rate outside that (a strap's glitch, written so by earlier versions:
// 32767 for a 16-bit 0xFFFF) reads as none and its workout stays; what is
// no whole number at all is damage, and its line is named.
TEST_F(LogFile, HeartRatesNoHeartBeatsReadAsNone) {
  struct Case {
    std::string fields;  // hr_avg_bpm,hr_max_bpm
    std::optional<std::int16_t> average;
    std::optional<std::int16_t> highest;
    std::string warning;
  };
  const Case cases[] = {
      {"1352,32767", std::nullopt, std::nullopt, ""},
      {"24,251", std::nullopt, std::nullopt, ""},
      {"25,250", 25, 250, ""},
      {"0,-1", std::nullopt, std::nullopt, ""},
      {"70,99999999999999999999", 70, std::nullopt, ""},
      {"132,", 132, std::nullopt, ""},
      {"12x,150", std::nullopt, std::nullopt,
       "vornak20-logbook.csv, line 2: the hr_avg_bpm field \"12x\" is not a whole number of beats a minute, nor empty"},
      {"130,150.5", std::nullopt, std::nullopt,
       "vornak20-logbook.csv, line 2: the hr_max_bpm field \"150.5\" is not a whole number of beats a minute, nor "
       "empty"},
  };
  const std::string line = kSampleLine.substr(0, kSampleLine.size() - 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    WriteLog(std::string(kLogHeader) + line + "," + c.fields + "\n");
    const ParsedLog log = ReadLog(RealFileSystem());
    EXPECT_EQ(log.error, "");
    if (!c.warning.empty()) {
      EXPECT_EQ(log.warnings, std::vector<std::string>{c.warning});
      EXPECT_TRUE(log.entries.empty());
      continue;
    }
    EXPECT_EQ(log.warnings, std::vector<std::string>{});
    LogEntry expected = SampleEntry();
    expected.heartRateAverage = c.average;
    expected.heartRateMax = c.highest;
    EXPECT_EQ(log.entries, std::vector<LogEntry>{expected});
  }
}

// Nor does the log ever get a rate no heart beats: such a rate is written
// as none.
TEST_F(LogFile, HeartRatesNoHeartBeatsAreWrittenAsNone) {
  const std::string line = kSampleLine.substr(0, kSampleLine.size() - 3);
  LogEntry glitched = SampleEntry();
  glitched.heartRateAverage = 1352;
  glitched.heartRateMax = 32767;
  EXPECT_EQ(LogLine(glitched), line + ",,\n");
  glitched.heartRateAverage = 24;
  glitched.heartRateMax = 251;
  EXPECT_EQ(LogLine(glitched), line + ",,\n");
  glitched.heartRateAverage = 25;
  glitched.heartRateMax = 250;
  EXPECT_EQ(LogLine(glitched), line + ",25,250\n");
}

// Every damaged line is named by the number an editor shows it under, whatever
// the line ends; a line cut off at the end (a write that did not finish) is
// one of them.
TEST_F(LogFile, EveryDamagedLineIsNamedByItsNumber) {
  const std::string line = kSampleLine.substr(0, kSampleLine.size() - 1);
  WriteLog(std::string(kLogHeader) + "x\r" + line + "\r\n\r\ny\n" + line + "\r1990-07-16T09:0");
  const ParsedLog log = ReadLog(RealFileSystem());
  EXPECT_EQ(log.error, "");
  EXPECT_EQ(log.warnings, (std::vector<std::string>{"vornak20-logbook.csv, line 2: 21 fields expected, 1 found",
                                                    "vornak20-logbook.csv, line 5: 21 fields expected, 1 found",
                                                    "vornak20-logbook.csv, line 7: 21 fields expected, 1 found"}));
  EXPECT_EQ(log.entries, std::vector<LogEntry>(2, SampleEntry()));
}

// A file whose first line is not the header is no log: nothing of it is read.
TEST_F(LogFile, FileWithoutTheHeaderIsNoLog) {
  const std::string header(kLogHeader.substr(0, kLogHeader.size() - 1));
  for (const std::string& first :
       {std::string("date,pulse"), std::string(""), header.substr(0, header.size() - 9), header + ",notes",
        " " + header, "\"" + header + "\"", "\xEF\xBB\xBF\xEF\xBB\xBF" + header, header.substr(1)}) {
    SCOPED_TRACE(first);
    WriteLog(first + "\n" + kSampleLine);
    const ParsedLog log = ReadLog(RealFileSystem());
    EXPECT_EQ(log.error, "vornak20-logbook.csv, line 1: this is not the logbook's header line");
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(log.warnings.empty());
  }
}

// A crash during the first write leaves the beginning of the header: a log
// without workouts, and the cut is told.
TEST_F(LogFile, HeaderCutShortIsALogWithoutWorkouts) {
  WriteLog("start,na");
  const ParsedLog log = ReadLog(RealFileSystem());
  EXPECT_EQ(log.error, "");
  EXPECT_EQ(log.warnings, std::vector<std::string>{"vornak20-logbook.csv, line 1: the header line is cut short"});
  EXPECT_TRUE(log.entries.empty());
  for (const std::string& empty : {std::string(""), std::string("\xEF\xBB\xBF")}) {
    WriteLog(empty);
    const ParsedLog nothing = ReadLog(RealFileSystem());
    EXPECT_EQ(nothing.error, "");
    EXPECT_TRUE(nothing.warnings.empty());
    EXPECT_TRUE(nothing.entries.empty());
  }
}

TEST(LogHeader, IsTheFieldNamesHoweverSpreadsheetsWriteThem) {
  const std::string header(kLogHeader.substr(0, kLogHeader.size() - 1));
  struct Case {
    std::string line;
    bool isHeader;
  };
  const Case cases[] = {
      {header, true},
      {"\xEF\xBB\xBF" + header, true},
      {QuotedEveryField(header), true},
      {"\xEF\xBB\xBF" + QuotedEveryField(header), true},
      {header + "\r\n", true},
      {header + "\r", true},
      {header + "\n", true},
      {"", false},
      {"start", false},
      {header.substr(0, header.size() - 9), false},
      {header + ",", false},
      {header + ",notes", false},
      {header + " ", false},
      {header + "\n\n", false},
      {"\"" + header + "\"", false},
      {"\"" + header, false},
      {"START" + header.substr(5), false},
      {"date;pulse", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLogHeader(c.line), c.isHeader) << PrintableText(c.line);
    // The line's own bytes decide, whatever follows them: a CR that ends the
    // line is its whole line end even when an LF comes right after it.
    const std::string followed = c.line + "\n";
    EXPECT_EQ(IsLogHeader(std::string_view(followed).substr(0, c.line.size())), c.isHeader)
        << PrintableText(c.line) << ", followed by an LF";
  }
}

TEST_F(LogFile, MissingLogIsToldAsSuch) {
  EXPECT_EQ(ReadLog(RealFileSystem()).error, "no workout has been logged yet: there is no vornak20-logbook.csv");
}

}  // namespace
}  // namespace vornak

// The door in front of the profile: bytes a user picked to load are taken
// only when a pass of the program could have left them in the file.
#include "storage/profile_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "storage/record_layout.h"
#include "support/case_names.h"

namespace vornak {
namespace {

// Going through the program's own encoder keeps the cases in step with the stored layout. The
// string is built from iterators, so zero bytes inside the record are kept.
std::string Bytes(const TrainerRecord& record) {
  const RecordBytes bytes = EncodeRecord(record);
  return std::string(bytes.begin(), bytes.end());
}

// Must stay free of faults: the altered cases start from it, and a second fault here could be
// found before the one a case is about.
TrainerRecord Rowed() {
  TrainerRecord record;
  record.name = "Anna Berg";
  record.age = 42;
  record.startDate = "07-15-1990";
  record.lastDate = "01-04-2027";
  record.level = 3;
  record.rate = 15;
  record.tension = 2;
  record.pulse.rates = {120, 162, 162};
  return record;
}

// Holds raw bytes, not a record, because a wrong length such as 53 or 56 has no record to stand
// for it.
struct FaultCase {
  const char* what;
  std::string bytes;
  ProfileFault fault;
  const char* told;  // words the description holds
};

// The change is made before encoding, so a level set to 11 reaches the check as stored bytes. A
// plain function pointer takes only lambdas that capture nothing.
FaultCase With(const char* what, void (*change)(TrainerRecord&), ProfileFault fault, const char* told) {
  TrainerRecord record = Rowed();
  change(record);
  return {what, Bytes(record), fault, told};
}

// Overwrites without shifting, as long as the new bytes end within the old: "13" at 20 turns
// 07-15-1990 into 13-15-1990 and the size stays 54, so the date is at fault and not the size.
std::string Replaced(std::string bytes, std::size_t at, const std::string& with) {
  bytes.replace(at, with.size(), with);
  return bytes;
}

// The log's text has the right size, but its letters would also read as a level and a rate far too
// large; expecting the date fault fixes that dates are checked before those numbers.
const FaultCase kCases[] = {
    {"a profile rowed on", Bytes(Rowed()), ProfileFault::kNone, "is a profile"},
    // A record never set up (C declined: only the pulse set) and one the
    // editor alone filled in, on a fresh file.
    {"never set up", Replaced(std::string(54, '\0'), 48, "\xa2\x00\xa2\x00\xa2\x00"), ProfileFault::kNone, ""},
    With("edited on a fresh file", [](TrainerRecord& r) { r.startDate = std::string(10, '\0'); },
         ProfileFault::kNone, ""),
    With("the reset's any age and a name above ASCII", [](TrainerRecord& r) { r.age = -5; r.name = "\x8e\x99 Ek"; },
         ProfileFault::kNone, ""),
    With("the progression's tension past 5", [](TrainerRecord& r) { r.tension = 9; r.level = 10; }, ProfileFault::kNone,
         ""),
    {"empty", "", ProfileFault::kSize, "it is empty"},
    {"one byte", "A", ProfileFault::kSize, "1 byte,"},
    {"one byte short", Bytes(Rowed()).substr(0, 53), ProfileFault::kSize, "53 bytes"},
    {"a line end after it", Bytes(Rowed()) + "\r\n", ProfileFault::kSize, "56 bytes"},
    {"the log's first 54 bytes", std::string("start,name,age,level,tension,rate,repetitions,work_minutes").substr(0, 54),
     ProfileFault::kDate, "dates"},
    {"a line end in the name", Replaced(Bytes(Rowed()), 4, "\r\n"), ProfileFault::kName, "name"},
    {"zero bytes after a name", Replaced(Bytes(Rowed()), 4, std::string(3, '\0')), ProfileFault::kName, "name"},
    {"a month 13", Replaced(Bytes(Rowed()), 20, "13"), ProfileFault::kDate, "dates"},
    {"a last date of spaces", Replaced(Bytes(Rowed()), 30, std::string(10, ' ')), ProfileFault::kDate, "dates"},
    {"a year of letters", Replaced(Bytes(Rowed()), 36, "19x0"), ProfileFault::kDate, "dates"},
    With("level 11", [](TrainerRecord& r) { r.level = 11; }, ProfileFault::kLevel, "level is 11"),
    With("level 26996", [](TrainerRecord& r) { r.level = 26996; }, ProfileFault::kLevel, "level is 26996"),
    With("level -1", [](TrainerRecord& r) { r.level = -1; }, ProfileFault::kLevel, "level is -1"),
    With("rate 4", [](TrainerRecord& r) { r.rate = 4; }, ProfileFault::kRate, "rate is 4"),
    With("rate 31", [](TrainerRecord& r) { r.rate = 31; }, ProfileFault::kRate, "rate is 31"),
    With("tension -3", [](TrainerRecord& r) { r.tension = -3; }, ProfileFault::kTension, "tension is -3"),
};

class ProfileCheck : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ProfileCheck, FindsTheFirstFaultAndSaysIt) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(FindProfileFault(c.bytes), c.fault) << c.what;
  // Describes the expected fault, not the one found, so the wording is tested even when the line
  // above fails. The bytes go along because the text quotes values from them, such as "level is
  // 11".
  EXPECT_NE(DescribeProfileFault(c.fault, c.bytes).find(c.told), std::string::npos)
      << c.what << ": " << DescribeProfileFault(c.fault, c.bytes);
}

// GoogleTest wants unique names without spaces or apostrophes, and the labels have both.
std::string CaseOf(const ::testing::TestParamInfo<FaultCase>& info) { return test::CaseName(info.index, info.param.what); }

INSTANTIATE_TEST_SUITE_P(Cases, ProfileCheck, ::testing::ValuesIn(kCases), CaseOf);

}  // namespace
}  // namespace vornak

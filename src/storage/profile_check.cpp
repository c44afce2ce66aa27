/*
 * Checks whether a string of bytes decodes to a profile with plausible fields, and puts the answer
 * into words. FindProfileFault tests the size, decodes the record and stops at the first field
 * that does not fit. DescribeProfileFault decodes the bytes again to quote the offending number,
 * so it needs the same bytes the fault was found in. Nothing is kept between the two calls.
 */
#include "storage/profile_check.h"

#include <algorithm>
#include <cctype>

#include "storage/record_layout.h"

namespace vornak {
namespace {

constexpr std::int16_t kHighestLevel = 10;
constexpr std::int16_t kSlowestRate = 5, kFastestRate = 30;

bool AllZero(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; });
}

// A name as the line input types it (codes 32 and up), or the all-zero name
// of a record never set up.
bool NameFits(const std::string& name) {
  // Zero bytes pass only when they fill the whole field: a name followed by zeros instead of
  // spaces is refused. The cast keeps codes from 128 up from counting as negative where char is
  // signed.
  return AllZero(name) ||
         std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// Gives -1 when either character is no digit, which fails each range test in DateFits. The caller
// must have checked that `at + 1` is inside the text.
int TwoDigits(const std::string& text, std::size_t at) {
  const auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
  if (!digit(at) || !digit(at + 1)) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// MM-DD-YYYY as the program's clock writes it, or a date never set.
bool DateFits(const std::string& date) {
  if (AllZero(date)) return true;
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
  const int month = TwoDigits(date, 0), day = TwoDigits(date, 3), century = TwoDigits(date, 6);
  // "07-04-1995" gives 7, 4, 19 and 95, so years run from 1900 to 2099.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && (century == 19 || century == 20) &&
         TwoDigits(date, 8) >= 0;
}

TrainerRecord Decoded(const std::string& bytes) {
  RecordBytes record{};
  // Short input leaves zeros at the end and long input is cut, because DescribeProfileFault
  // decodes even bytes of the wrong size.
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  return DecodeRecord(record);
}

}  // namespace

ProfileFault FindProfileFault(const std::string& bytes) {
  if (bytes.size() != kRecordBytes) return ProfileFault::kSize;
  const TrainerRecord record = Decoded(bytes);
  if (!NameFits(record.name)) return ProfileFault::kName;
  if (!DateFits(record.startDate) || !DateFits(record.lastDate)) return ProfileFault::kDate;
  if (record.level < 0 || record.level > kHighestLevel) return ProfileFault::kLevel;
  if (record.rate != 0 && (record.rate < kSlowestRate || record.rate > kFastestRate)) return ProfileFault::kRate;
  if (record.tension < 0) return ProfileFault::kTension;
  return ProfileFault::kNone;
}

std::string DescribeProfileFault(ProfileFault fault, const std::string& bytes) {
  const TrainerRecord record = Decoded(bytes);
  switch (fault) {
    case ProfileFault::kNone:
      return "it is a profile";
    case ProfileFault::kSize:
      if (bytes.empty()) return "it is empty, and a profile is 54 bytes";
      if (bytes.size() == 1) return "it is 1 byte, and a profile is 54 bytes";
      return "it is " + std::to_string(bytes.size()) + " bytes, and a profile is 54 bytes";
    case ProfileFault::kName:
      return "its name holds control codes that no keyboard types";
    case ProfileFault::kDate:
      return "its dates are not dates";
    case ProfileFault::kLevel:
      return "its level is " + std::to_string(record.level) + ", and levels go from 1 to 10";
    case ProfileFault::kRate:
      return "its rate is " + std::to_string(record.rate) + ", and rates go from 5 to 30";
    case ProfileFault::kTension:
      return "its tension is " + std::to_string(record.tension) + ", below 0";
  }
  // Reached only by a value outside the enum.
  return {};
}

}  // namespace vornak

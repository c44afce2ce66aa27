// Whether bytes from elsewhere (a file a user picked to load as the profile)
// are a profile this program could have written, before they replace the
// one it holds. LoadRecord itself takes any bytes, as the PC's program did;
// this check is for the door in front of it, and refuses what no pass of
// the program leaves in the file: a wrong size, a name with control codes,
// a date that is no date, a level without a workout, a rate the dialogues
// never set, a negative tension.
#pragma once

#include <string>

namespace vornak {

enum class ProfileFault {
  kNone,
  kSize,     // not exactly one record (54 bytes)
  kName,     // control codes in a name that is not all zero bytes
  kDate,     // a date neither MM-DD-YYYY nor all zero bytes
  kLevel,    // outside 0 to 10
  kRate,     // neither 0 (never set) nor 5 to 30
  kTension,  // below 0
};

// The first fault of `bytes` in the order of the enum.
ProfileFault FindProfileFault(const std::string& bytes);

// What the fault is, in a few words for the user ("its level is 26996").
std::string DescribeProfileFault(ProfileFault fault, const std::string& bytes);

}  // namespace vornak

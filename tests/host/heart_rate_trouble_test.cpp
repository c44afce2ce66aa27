// What the strap's readings tell of its connection after the end: trouble
// that passed is not told, trouble that lasted is told as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/heart_rate_readings.h"

namespace vornak {
namespace {

// One thing the BlueZ client notes: a line that keeps the strap from being
// read, the strap read from an instant on, or lost at one.
struct Noted {
  // The kind decides which other field counts: a line for kUnread, an instant for kRead and kLost.
  enum Kind { kUnread, kRead, kLost } kind;
  double at_s;
  std::string line;
};
Noted Unread(const std::string& line) { return {Noted::kUnread, 0, line}; }
Noted Read(double at_s) { return {Noted::kRead, at_s, {}}; }
Noted Lost(double at_s) { return {Noted::kLost, at_s, {}}; }

// The cast drops any part below a nanosecond. Fractions of a second survive it, so the loss at
// 185.9 s checks that the told time is cut to 3:05, not rounded to 3:06.
Nanoseconds At(double seconds) { return Nanoseconds(static_cast<std::int64_t>(seconds * 1e9)); }

struct TroubleCase {
  const char* name;
  std::vector<Noted> noted;
  // The whole text expected from Trouble(), compared exactly; empty when nothing is to be told.
  std::string told;
};

const char kNoStrap[] = "no heart rate: no Bluetooth heart-rate strap is connected";
const char kNoAnswer[] = "no heart rate: BlueZ does not answer (Method call timed out)";
// Ends the expected text where a strap that had been read is still lost at the end.
const char kByHand[] = "; the pulse was counted by hand from then on";

TEST(HeartRateTrouble, WhatPassedIsNotToldAndWhatLastedIsToldAsItWas) {
  // Three finished losses are spelled out and further ones only counted: "many drops" has five, so
  // three spans and "2 times more", then the open loss at 0:11. Minutes run on past the hour, so
  // 3661 s is 61:01.
  const std::vector<TroubleCase> cases = {
      {"nothing noted", {}, ""},
      {"never found: the latest line stands", {Unread(kNoAnswer), Unread(kNoStrap)}, kNoStrap},
      {"found late", {Unread(kNoStrap), Read(75)}, ""},
      {"after a failed call, found", {Unread(kNoAnswer), Read(20)}, ""},
      {"lost and back", {Read(0), Lost(185.9), Read(220.2)}, "the heart-rate strap was lost from 3:05 to 3:40"},
      {"lost for good, then calls that fail",
       {Read(1), Lost(725), Unread(kNoAnswer)},
       std::string("the heart-rate strap was lost at 12:05") + kByHand},
      {"lost twice, back twice",
       {Read(0), Lost(5), Read(9), Lost(3600), Read(3661)},
       "the heart-rate strap was lost from 0:05 to 0:09 and from 60:00 to 61:01"},
      {"back, then lost for good",
       {Read(0), Lost(5), Read(9), Lost(70)},
       std::string("the heart-rate strap was lost from 0:05 to 0:09, and again at 1:10") + kByHand},
      {"many drops",
       {Read(0), Lost(1), Read(2), Lost(3), Read(4), Lost(5), Read(6), Lost(7), Read(8), Lost(9), Read(10), Lost(11)},
       std::string("the heart-rate strap was lost from 0:01 to 0:02, from 0:03 to 0:04, from 0:05 to 0:06 and "
                   "2 times more, and again at 0:11") +
           kByHand},
      {"one drop more than told",
       {Read(0), Lost(1), Read(2), Lost(3), Read(4), Lost(5), Read(6), Lost(7), Read(8)},
       "the heart-rate strap was lost from 0:01 to 0:02, from 0:03 to 0:04, from 0:05 to 0:06 and once more"},
      {"a loss without a strap read is none", {Unread(kNoStrap), Lost(3)}, kNoStrap},
  };
  for (const TroubleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, as the notes add up within one object.
    HeartRateReadings readings;
    for (const Noted& noted : c.noted) {
      // An unread line carries no instant, so only its place in the list sets it before or after a
      // read or a loss.
      if (noted.kind == Noted::kUnread) readings.NoteUnread(noted.line);
      if (noted.kind == Noted::kRead) readings.NoteRead(At(noted.at_s));
      if (noted.kind == Noted::kLost) readings.NoteLost(At(noted.at_s));
    }
    EXPECT_EQ(readings.Trouble(), c.told);
  }
}

}  // namespace
}  // namespace vornak

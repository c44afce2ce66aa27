// The profile's bytes in the file: one record of 54 bytes, texts in fixed
// fields filled with spaces, numbers as 16-bit two's complement, low byte
// first.
//
//   offset size field
//        0   20 name
//       20   10 start date
//       30   10 last date
//       40    2 age
//       42    2 level
//       44    2 rate
//       46    2 tension
//       48    2 pulse rate, newest
//       50    2 pulse rate
//       52    2 pulse rate, oldest
#pragma once

#include <array>
#include <cstdint>

#include "storage/trainer_record.h"

namespace vornak {

inline constexpr std::size_t kRecordBytes = 54;
using RecordBytes = std::array<std::uint8_t, kRecordBytes>;

// Texts are cut to their field or filled with spaces.
RecordBytes EncodeRecord(const TrainerRecord& record);
// Texts take all the bytes of their field, nothing trimmed.
TrainerRecord DecodeRecord(const RecordBytes& bytes);

}  // namespace vornak

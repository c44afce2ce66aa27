// The profile's 54 bytes written out field by field, as the file is laid out,
// so that tests state the bytes they expect without the program's own
// encoder: texts cut to their field or filled with spaces, numbers as 16-bit
// two's complement, low byte first.
#pragma once

#include "storage/trainer_record.h"
#include "support/watched_file_system.h"

namespace vornak::test {

inline constexpr std::size_t kProfileBytes = 54;

Bytes ProfileBytes(const TrainerRecord& record);

// The record that `bytes` hold, read as the program reads them: a text takes
// all the bytes of its field, and bytes missing at the end read as zeros.
TrainerRecord ProfileRecord(const Bytes& bytes);

}  // namespace vornak::test

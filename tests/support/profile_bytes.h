// The profile's 54 bytes written out field by field, as the file is laid out,
// so that tests state the bytes they expect without the program's own
// encoder: texts cut to their field or filled with spaces, numbers as 16-bit
// two's complement, low byte first.
#pragma once

#include <optional>

#include "storage/trainer_record.h"
#include "support/fake_file_system.h"
#include "support/profile_files.h"

namespace vornak::test {

inline constexpr std::size_t kProfileBytes = 54;

Bytes ProfileBytes(const TrainerRecord& record);

// The record that `bytes` hold, read as the program reads them: a text takes
// all the bytes of its field, and bytes missing at the end read as zeros.
TrainerRecord ProfileRecord(const Bytes& bytes);

// The bytes of the file `name` in the current directory; none when there is
// no such file or it cannot be read as one. (Writing: WriteFileBytes.)
std::optional<Bytes> FileBytes(const char* name);

}  // namespace vornak::test

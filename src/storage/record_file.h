// The profile file vornak20.dat in the current directory. It is opened for
// one transfer and closed right after it, so it may be replaced or removed
// between two calls. Only a regular file is read or written (storage/
// regular_file.h). Every failure ends the program with the PC's message.
#pragma once

#include "storage/file_system.h"
#include "storage/trainer_record.h"

namespace vornak {

inline constexpr const char* kRecordFileName = "vornak20.dat";

// Reads record 1; a missing file is created empty first, and a file shorter
// than the record reads as zero bytes where it ends.
void LoadRecord(TrainerRecord& record, FileSystem& files);

// Writes record 1 over the first 54 bytes, and syncs them to the disk before
// the close; later bytes are never touched.
void SaveRecord(const TrainerRecord& record, FileSystem& files);

}  // namespace vornak

// The rower image file vornak20.pic in the current directory: the text of the
// two pictures of the rower, read once at start-up. The file is opened, read
// as far as needed and closed within the one call; every failure ends the
// program with the PC's message.
#pragma once

#include <cstdint>

#include "storage/file_system.h"
#include "storage/rower_image.h"

namespace vornak {

inline constexpr const char* kRowerImageFileName = "vornak20.pic";

// Reads `count` number fields into words 1 to `count` of `a`, then `count`
// more into words 1 to `count` of `b` (the program passes 500); the words
// after `count` are left as they are. The fields may be spread over the lines
// in any way (storage/picture_fields.h). A count of 0 or less reads nothing
// but still opens the file. The images change only when every field was read.
//
// Failures: "File not found", "Permission denied", "Path/File access error"
// (see the errno table in the source; also at once for a name that is no
// regular file, storage/regular_file.h), "Input past end of file" when the data
// ends before the last field begins, "Overflow" and "Type mismatch" from the
// conversion of a field. A count above 500 does not fit the images and is
// "Illegal function call", before the file is opened.
void LoadRowerImages(RowerImage& a, RowerImage& b, std::int16_t count, FileSystem& files);

}  // namespace vornak

/*
 * Maps an errno value to a fixed message with one switch; the step changes the answer only for
 * ENOSPC, EDQUOT and ENOENT.
 */
#include "storage/internal/file_errors.h"

#include <cerrno>

#include "platform/program_end.h"

namespace vornak {

std::string_view FileErrorMessage(int error, FileStep step) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return step == FileStep::kCreate ? message::kTooManyFiles : message::kDiskFull;
    case EMFILE:
    case ENFILE:
      return message::kTooManyFiles;
    case ENOENT:
      return step == FileStep::kOpen ? message::kFileNotFound : message::kPathFileAccessError;
    case EBUSY:
    case ETXTBSY:
    // Covers EWOULDBLOCK too, which has the same value on Linux, where a second label would not
    // compile.
    case EAGAIN:
    case EDEADLK:
    case ENOLCK:
    case EROFS:
      return message::kPermissionDenied;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return message::kDiskNotReady;
    case EIO:
      return message::kDeviceIoError;
    case EFBIG:
      return message::kDiskFull;
    default:
      return message::kPathFileAccessError;
  }
}

}  // namespace vornak

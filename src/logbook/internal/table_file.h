// A CSV table beside the profile (the workout log, the heart-rate file),
// opened by its plain name through the file system seam for one append or
// one reading and closed right after. Lines are only ever appended.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "logbook/table_start.h"
#include "storage/file_system.h"

namespace vornak {

struct TableFile {
  const char* name;            // the file's plain name
  std::string_view newHeader;  // a new file's first line, with its line end
  // What a file's first bytes (all of it when `whole`) tell of it.
  LogStart (*startOf)(std::string_view bytes, bool whole);
  std::string_view what;  // the table in words: "workout log"
  // Far beyond what a lifetime of workouts writes; guards the reader against
  // a file that is not the table.
  off_t maxBytes;
};

// Appends `lines(layout)`, one or more lines each ended by a line feed, for
// the file's layout, with the header first when the file is new or empty, in
// one write that the kernel puts at the file's end (O_APPEND), so that
// nothing there is ever overwritten or cut, whoever else appends. A last line
// without its line end (an editor's save, or a write the disk took only part
// of) gets one first; the file's own line ends (LF, CR LF or CR) are kept. A
// header cut off by a first write is completed. A file that does not begin
// with the table's header is left alone. Returns why the lines could not be
// written, or nothing.
std::string AppendToTable(const TableFile& table, FileSystem& files,
                          const std::function<std::string(LogLayout layout)>& lines);

// The whole text of the file; `error` says why there is none (`missing`:
// there is no such file).
struct TableText {
  std::string text;
  std::string error;
  bool missing = false;
};
TableText ReadTableText(const TableFile& table, FileSystem& files);

}  // namespace vornak

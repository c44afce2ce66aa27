// The logbook's commands: the progress view and the export. They read the
// workout log through the file system seam, write to the streams given, and
// return the exit status; they run without a host.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "host/video_memory.h"
#include "storage/file_system.h"

namespace vornak {

struct LogbookViewOptions {
  int columns = 80;            // the width of the output
  bool unicode = false;        // UTF-8 block characters; ASCII otherwise
  std::string pngPath;         // when set, the chart is drawn to this PNG file instead of as text
  const Font* font = nullptr;  // the PC's 8x8 font, for the picture
};

// The width and character set of standard output: the terminal's width
// when it is one, 80 columns otherwise; Unicode in a UTF-8 locale.
LogbookViewOptions ViewOptionsForStandardOutput();

// Both commands name each damaged line of the log on `err` and go on with
// the workouts of the other lines.

// Prints the last workouts as a table and the chart of pulse, zone and
// level below it (or, with a PNG file, draws the chart there and says so).
// The picture replaces a regular file, or takes a new name, as a whole: never
// the program's own files, and a failure leaves the old picture as it was.
// 0 when shown; 1 with a message on `err` when the log is missing, no log,
// holds no workout that can be read, or the picture cannot be written.
int ShowLogbook(const LogbookViewOptions& options, FileSystem& files, std::ostream& out, std::ostream& err);

// Writes one file for each logged workout into each folder given: TCX
// files into `tcx`, then FIT files into `fit` (each folder made when
// missing, its parent must exist); files already there are left alone. The
// log and the heart-rate file are read, and their damage told, once. 0 when
// every workout read is there afterwards; 1 with a message on `err` when the
// log has no workout that can be read or a file cannot be written.
struct ExportFolders {
  std::optional<std::string> tcx;
  std::optional<std::string> fit;
};
int ExportWorkouts(const ExportFolders& folders, FileSystem& files, std::ostream& out, std::ostream& err);

}  // namespace vornak

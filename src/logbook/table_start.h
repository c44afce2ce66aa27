// What the first bytes of one of the program's CSV tables (the workout log,
// the heart-rate file) tell of it: its layout, where its lines begin, or a
// header cut off by a first write.
#pragma once

#include <cstddef>
#include <string_view>

namespace vornak {

// The layout of a table's lines: the first `fieldCount` fields of the newest
// one, as its header names them. A table keeps the layout it was begun in,
// so a spreadsheet's columns stay where they were; later versions only ever
// add fields at the end.
struct LogLayout {
  std::size_t fieldCount;
  friend bool operator==(const LogLayout&, const LogLayout&) = default;
};

// What the first bytes of a file tell of it as a table, for the reader and
// for an append.
struct LogStart {
  enum class Kind : unsigned char {
    kLog,        // a header of `layout` begins the file
    kCutHeader,  // the file holds only the beginning of a new file's header (a first write cut off)
    kNoLog,      // anything else
  };
  Kind kind = Kind::kNoLog;
  LogLayout layout{0};
  std::string_view lineEnd;     // kLog: the header's line end (CR LF, CR or LF); empty when the file ends there
  std::size_t linesBegin = 0;   // kLog: where the line after the header begins
  std::string_view headerRest;  // kCutHeader: the rest of the header, with its line end
};

}  // namespace vornak

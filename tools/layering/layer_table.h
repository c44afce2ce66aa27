// The house's layers as tables: the folders of src/, lowest first, with the
// folders each may include; the libraries that only some hosts may include;
// and the names of the real clock, sleeps and timers, which only the hosts
// may use. Lists of names are words separated by spaces.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::layering {

// What a folder's files may meet of the real machine.
enum class FolderKind : std::uint8_t {
  kHost,   // the host seam and the hosts: the real clock, sleeps and timers
  kLogic,  // the program on the emulated PC: its time and every wait are the Pc's
  kTop,    // src/ itself (main.cpp): chooses a host and runs the program on it
};

struct FolderRule {
  std::string_view folder;  // below src/, as "platform/sound"; "" is src/ itself
  FolderKind kind;
  // The folders below it whose public headers its files may include besides
  // its own; a folder's internal/ part is its own alone.
  std::string_view mayInclude;
};

// Every folder of src/, lowest first. Arrows point down only: a folder may
// include only folders that stand before it.
std::span<const FolderRule> Folders();
// The rule of `folder`; nullptr for a folder the table does not know.
const FolderRule* FindFolder(std::string_view folder);

// A library on every compiler's path that only some folders may include.
struct LibraryRule {
  std::string_view library;  // as a message names it, "SDL2"
  // Its headers' names as an include names them; a name ending in `*` stands
  // for every name that begins so ("SDL*": SDL.h, SDL_syswm.h, SDL2/SDL.h).
  std::string_view headers;
  std::string_view folders;  // of src/, whose files may include it; empty: none
  std::string_view why;      // the reason a message gives
};

std::span<const LibraryRule> Libraries();

enum class TimeUse : std::uint8_t { kClock, kWait, kTimer };

// A name of the real clock, a sleep or a timer, which the logic may not use.
struct TimeName {
  std::string_view name;
  TimeUse use;
  // The name is also an everyday word ("time", "sleep"), so only a call of
  // it counts; a variable or a member of that name is fine.
  bool onlyCalled;
};

std::span<const TimeName> TimeNames();

// A header that declares nothing but the real clock, sleeps or timers.
struct TimeHeader {
  std::string_view header;
  TimeUse use;
};

std::span<const TimeHeader> TimeHeaders();

// What a message says of each use: "reads the real clock, ...".
std::string_view Explain(TimeUse use);

// Whether the space-separated `list` holds `word`.
bool ListHolds(std::string_view list, std::string_view word);
// Whether `header` is one of `patterns` (see LibraryRule::headers).
bool HeaderMatches(std::string_view patterns, std::string_view header);
// The words of a space-separated list.
std::vector<std::string_view> Words(std::string_view list);

// What is wrong with the tables themselves: a folder that may include one
// standing after it (an arrow up) or one the table does not know. Empty for
// sound tables.
std::vector<std::string> TableFaults();

}  // namespace vornak::layering

/*
 * Holds the layer rules as constant tables and offers the small lookups that the checks need. The
 * folder table does two jobs: its order says which folder stands above which, and each row lists
 * the folders that may be included. The lists of folders and header patterns are strings of words
 * parted by blanks, split anew at each query. Further tables name the libraries with the folders
 * they may appear in, and the names and headers of real clocks, waits and timers. The tables can
 * also be checked against themselves, since a misspelt folder in a list would otherwise go
 * unnoticed.
 */
#include "layering/layer_table.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vornak::layering {
namespace {

using enum FolderKind;
using enum TimeUse;

// The layers of README's "Development" section and of the libraries that
// CMakeLists.txt links, lowest first.
constexpr std::array kFolders = {
    FolderRule{"host", kHost, ""},
    FolderRule{"host/audio", kHost, "host"},
    FolderRule{"host/heart_rate", kHost, "host"},
    FolderRule{"host/png", kHost, "host"},
    FolderRule{"host/sim", kHost, "host/png host"},
    FolderRule{"host/terminal", kHost, "host/audio host"},
    FolderRule{"host/web", kHost, "host"},
    FolderRule{"host/window", kHost, "host/audio host"},
    FolderRule{"platform", kLogic, "host"},
    FolderRule{"platform/sound", kLogic, "platform host"},
    FolderRule{"platform/graphics", kLogic, "platform/sound platform host"},
    FolderRule{"platform/console", kLogic, "platform/graphics platform/sound platform host"},
    FolderRule{"storage", kLogic, "platform/sound platform host"},
    FolderRule{"screens", kLogic, "storage platform/console platform/graphics platform/sound platform host"},
    FolderRule{"logbook", kLogic, "storage platform/sound platform host/png host"},
    FolderRule{"training", kLogic,
               "screens logbook storage platform/console platform/graphics platform/sound platform host/png host"},
    // What the program is started with (options, file places) knows no host.
    FolderRule{"launch", kLogic, "storage platform/sound platform"},
    FolderRule{"", kTop,
               "launch training logbook screens storage platform/console platform/graphics platform/sound platform "
               "host/window host/terminal host/web host/sim host/heart_rate host/png host/audio host"},
};

// Shared by the SDL2 and ncurses rows, so a folder added here is opened to both libraries.
constexpr std::string_view kSoundHosts = "host/audio host/terminal host/window";

// Each row gives the library, its header patterns, the folders that may include them and the
// reason that ends the message. A folder list left empty allows no folder at all.
constexpr std::array kLibraries = {
    // Their headers stand on every compiler's path, so the include roots
    // cannot keep them from the logic.
    LibraryRule{"SDL2", "SDL*", kSoundHosts, "SDL2 belongs to the window, terminal and sound hosts"},
    LibraryRule{"ncurses", "curses* ncurses* cursslk.h eti.h etip.h form.h menu.h panel.h term.h termcap.h unctrl.h",
                kSoundHosts, "ncurses belongs to the window, terminal and sound hosts"},
    LibraryRule{"emscripten", "emscripten*", "host/web", "the browser belongs to the web host"},
    LibraryRule{"sd-bus", "systemd/*", "host/heart_rate", "the system bus belongs to the heart-rate strap"},
    LibraryRule{"libpng", "png.h pngconf.h pnglibconf.h", "host/png", "PNG files are written by host/png alone"},
    // The program has its fonts compiled in and builds without zlib, also for
    // the web; only the build tools' font reader (tools/console_fonts) uses it.
    LibraryRule{"zlib", "zlib.h zconf.h", "", "only the build tools' font reader reads gzip files"},
};

// The last value tells whether the name counts only when it is called. It is true for short,
// common words such as `time`, `select` or `pause`, which may also name variables, and false for
// names distinctive enough to be reported wherever they appear.
constexpr std::array kTimeNames = {
    TimeName{"steady_clock", kClock, false},
    TimeName{"system_clock", kClock, false},
    TimeName{"high_resolution_clock", kClock, false},
    TimeName{"utc_clock", kClock, false},
    TimeName{"tai_clock", kClock, false},
    TimeName{"gps_clock", kClock, false},
    TimeName{"file_clock", kClock, false},
    TimeName{"clock_gettime", kClock, false},
    TimeName{"clock_getres", kClock, false},
    TimeName{"gettimeofday", kClock, false},
    TimeName{"timespec_get", kClock, false},
    TimeName{"ftime", kClock, false},
    TimeName{"time", kClock, true},
    TimeName{"clock", kClock, true},
    TimeName{"times", kClock, true},
    TimeName{"sleep_for", kWait, false},
    TimeName{"sleep_until", kWait, false},
    TimeName{"this_thread", kWait, false},
    TimeName{"usleep", kWait, false},
    TimeName{"nanosleep", kWait, false},
    TimeName{"clock_nanosleep", kWait, false},
    TimeName{"ppoll", kWait, false},
    TimeName{"pselect", kWait, false},
    TimeName{"epoll_wait", kWait, false},
    TimeName{"epoll_pwait", kWait, false},
    TimeName{"sleep", kWait, true},
    TimeName{"pause", kWait, true},
    TimeName{"poll", kWait, true},
    TimeName{"select", kWait, true},
    TimeName{"ualarm", kTimer, false},
    TimeName{"setitimer", kTimer, false},
    TimeName{"getitimer", kTimer, false},
    TimeName{"timer_create", kTimer, false},
    TimeName{"timer_settime", kTimer, false},
    TimeName{"timer_gettime", kTimer, false},
    TimeName{"timerfd_create", kTimer, false},
    TimeName{"timerfd_settime", kTimer, false},
    TimeName{"timerfd_gettime", kTimer, false},
    TimeName{"alarm", kTimer, true},
};

// Compared with the include exactly as written, so the C and C++ spellings, such as time.h and
// ctime, need a row each. The chrono header is not listed: durations stay usable, and its clocks
// are caught by name.
constexpr std::array kTimeHeaders = {
    TimeHeader{"ctime", kClock},         TimeHeader{"time.h", kClock},      TimeHeader{"sys/time.h", kClock},
    TimeHeader{"sys/times.h", kClock},   TimeHeader{"sys/timeb.h", kClock}, TimeHeader{"thread", kWait},
    TimeHeader{"sys/timerfd.h", kTimer},
};

}  // namespace

// The position in this span has a meaning, lowest layer first, so a new folder must go after all
// the folders it includes.
std::span<const FolderRule> Folders() { return kFolders; }

// Matches the whole name: "platform" does not find "platform/sound", and the empty name finds the
// top row. The pointer leads into the table itself, which lets callers compare places by address;
// it is null for an unknown folder.
const FolderRule* FindFolder(std::string_view folder) {
  const auto* const rule =
      std::find_if(kFolders.begin(), kFolders.end(), [&](const FolderRule& r) { return r.folder == folder; });
  return rule == kFolders.end() ? nullptr : rule;
}

std::span<const LibraryRule> Libraries() { return kLibraries; }
std::span<const TimeName> TimeNames() { return kTimeNames; }
std::span<const TimeHeader> TimeHeaders() { return kTimeHeaders; }

// The texts start with a verb because the callers put the offending name or include in front, as
// in "`usleep` waits on the real clock".
std::string_view Explain(TimeUse use) {
  switch (use) {
    case kClock:
      return "reads the real clock, which only the hosts may: the logic's time is the Pc's (Pc::Now)";
    case kWait:
      return "waits on the real clock, which only the hosts may: the logic waits through Pc::Wait";
    case kTimer:
      return "sets a real timer, which only the hosts may: the logic's deadlines are its waits on the Pc";
  }
  // Reached only by a value outside the three enumerators. With no default case, a compiler can
  // warn when a new one is not handled.
  return {};
}

// The words are views into `list`, so its text must outlive them. "host/png host" gives
// "host/png", then skips the blank and gives "host". An empty list or one of blanks alone gives no
// words.
std::vector<std::string_view> Words(std::string_view list) {
  std::vector<std::string_view> words;
  while (!list.empty()) {
    const std::size_t start = list.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    list.remove_prefix(start);
    // The last word has no blank behind it, so find returns npos; the minimum turns that into the
    // end of the list.
    const std::size_t end = std::min(list.find(' '), list.size());
    words.push_back(list.substr(0, end));
    list.remove_prefix(end);
  }
  return words;
}

// Compares whole words, as a search in the text would find "host" inside "host/png". The empty
// folder is never held by a list, since no word is empty.
bool ListHolds(std::string_view list, std::string_view word) {
  const std::vector<std::string_view> words = Words(list);
  return std::find(words.begin(), words.end(), word) != words.end();
}

// A star counts only at the end of a pattern and stands for any rest: "SDL*" matches "SDL2/SDL.h",
// while "zlib.h" matches just itself. Upper and lower case differ.
bool HeaderMatches(std::string_view patterns, std::string_view header) {
  for (const std::string_view pattern : Words(patterns)) {
    if (pattern.ends_with('*') ? header.starts_with(pattern.substr(0, pattern.size() - 1)) : header == pattern) {
      return true;
    }
  }
  return false;
}

// Collects all faults instead of stopping at the first; an empty result means that the tables
// agree with each other.
std::vector<std::string> TableFaults() {
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < kFolders.size(); ++i) {
    const std::string name = "src/" + std::string(kFolders[i].folder);
    // Looks only at earlier rows, so a pair of equal names is reported once, at the later one.
    for (std::size_t j = 0; j < i; ++j) {
      if (kFolders[j].folder == kFolders[i].folder) faults.push_back(name + " stands twice in the table");
    }
    for (const std::string_view below : Words(kFolders[i].mayInclude)) {
      // Both addresses lie in the same array, so comparing them compares layers. A folder that
      // lists itself is refused as well, because the test includes equality.
      const FolderRule* const rule = FindFolder(below);
      if (rule == nullptr) {
        faults.push_back(name + " may include src/" + std::string(below) + ", which the table does not know");
      } else if (rule >= &kFolders[i]) {
        faults.push_back(name + " may include src/" + std::string(below) + ", which stands above it");
      }
    }
  }
  for (const LibraryRule& library : kLibraries) {
    // A library with no folders passes, as there is no word to look up.
    for (const std::string_view folder : Words(library.folders)) {
      if (FindFolder(folder) == nullptr) {
        faults.push_back(std::string(library.library) + " is allowed in src/" + std::string(folder) +
                         ", which the table does not know");
      }
    }
  }
  return faults;
}

}  // namespace vornak::layering

// The layer check on small trees of its own: each way around the layers is
// refused at its line with what is wrong, and what the layers allow passes.
#include "layering/layering_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "layering/layer_table.h"

namespace vornak::layering {
namespace {

namespace fs = std::filesystem;

struct File {
  // Relative to the tree's root and with its top folder, as in "src/screens/a.cpp", because that
  // folder decides which rules apply.
  std::string_view path;
  // Written to disk as it stands. An empty text still makes a file, which is enough for an include
  // of it to be found in the tree.
  std::string_view text;
};

// A tree in the test's own temporary folder, gone with the object.
class FixtureTree {
 public:
  // Writes the files under a folder named after the case. The name must differ between trees that
  // exist at the same time, since each constructor first clears its folder. The space in "layering
  // check " matters too: the stamp test relies on it to see spaces escaped.
  FixtureTree(std::string_view name, const std::vector<File>& files)
      : root_(fs::path(testing::TempDir()) / ("layering check " + std::string(name))) {
    // A run that was killed never reached the destructor, and its leftover files would be checked
    // along with the new ones.
    fs::remove_all(root_);
    // Made even when no file goes into it, because the command refuses a root without src.
    fs::create_directories(root_ / "src");
    for (const File& file : files) {
      // An ofstream creates no folders, and its failure to open would pass unnoticed here.
      fs::create_directories((root_ / file.path).parent_path());
      // The stream is a temporary, so the file is closed and complete at the end of this
      // statement, before anything reads the tree.
      std::ofstream(root_ / file.path, std::ios::binary) << file.text;
    }
  }
  ~FixtureTree() { fs::remove_all(root_); }
  // A copy would delete the folder while the other object still uses it.
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// What a violation must say: where, and a phrase of its message.
struct Expected {
  // Path, colon and line number, compared whole.
  std::string_view at;    // "src/screens/a.cpp:1"
  // Needs to be only a part of the message, so a row can quote the phrase that matters and leave
  // the rest free to change.
  std::string_view says;  // "climbs out of its folder"
};

// One tree and what the check must find in it. The name has three uses: test name, folder name and
// the text printed for a failing case.
struct TreeCase {
  std::string_view name;
  std::vector<File> files;
  // An empty list means that the tree must pass.
  std::vector<Expected> violations;  // in the check's order: by path, line and message
};

// Put after each failed comparison, so that the output shows the complete result and not just the
// entry that differs.
std::string Listing(const std::vector<Violation>& violations) {
  std::string listing;
  for (const Violation& violation : violations) listing += ToString(violation) + "\n";
  return listing;
}

// A failing case is named, not dumped as bytes.
void PrintTo(const TreeCase& treeCase, std::ostream* out) { *out << treeCase.name; }

// Serves two tables, Refused and Allowed, with the same test body; only the expected lists tell
// them apart. A new rule of the check needs a row in each: one that breaks it and one that comes
// close to breaking it and passes.
class LayeringCases : public testing::TestWithParam<TreeCase> {};

// gtest accepts only letters, digits and underscores here, although FixtureTree itself would take
// names with spaces.
std::string CaseName(const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); }

TEST_P(LayeringCases, AreFoundAtTheirLines) {
  // Has to stay alive until the tree has been read; its destructor deletes the files.
  const FixtureTree tree(GetParam().name, GetParam().files);
  // The same two steps, reading the tree and then judging it, with the table of layers that the
  // real sources are held to. That is why the rows use real folder names such as src/screens.
  const std::vector<Violation> found = CheckTree(ReadSourceTree(tree.root()));
  const std::vector<Expected>& expected = GetParam().violations;
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(found.size(), expected.size()) << Listing(found);
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].path + ":" + std::to_string(found[i].line), expected[i].at) << Listing(found);
    EXPECT_THAT(found[i].what, testing::HasSubstr(std::string(expected[i].says))) << Listing(found);
  }
}

// Shared by the rows that call the function as ::sleep(1) and as sleep (1): the message names it
// the same way, whatever colons or spaces stand in the source.
constexpr std::string_view kSleep = "`sleep()` waits on the real clock";

INSTANTIATE_TEST_SUITE_P(
    Refused, LayeringCases,
    testing::Values(
        TreeCase{"ClimbingQuotedInclude",
                 {{"src/screens/a.cpp", "#include \"../storage/internal/file_errors.h\"\n"},
                  {"src/storage/internal/file_errors.h", ""}},
                 {{"src/screens/a.cpp:1", "\"../storage/internal/file_errors.h\" climbs out of its folder"}}},
        TreeCase{"ClimbingIncludeUpwards",
                 {{"src/screens/a.cpp", "#include \"../training/internal/workout.h\"\n"},
                  {"src/training/internal/workout.h", ""}},
                 {{"src/screens/a.cpp:1", "climbs out of its folder"}}},
        TreeCase{
            "ClimbingFromThePlatform",
            {{"src/platform/a.cpp", "#include \"./../screens/status_panel.h\"\n"}, {"src/screens/status_panel.h", ""}},
            {{"src/platform/a.cpp:1", "climbs out of its folder"}}},
        TreeCase{"ClimbingInAngleBrackets",
                 {{"src/storage/a.cpp", "#include <../../internal/vornak_storage/storage/internal/e.h>\n"}},
                 {{"src/storage/a.cpp:1", "climbs out of its folder"}}},
        TreeCase{
            "ClimbingInTools",
            {{"tools/maker/a.cpp", "#include \"../../src/storage/internal/e.h\"\n"}, {"src/storage/internal/e.h", ""}},
            {{"tools/maker/a.cpp:1", "climbs out of its folder"}}},
        TreeCase{"AbsolutePath",
                 {{"src/storage/a.cpp", "#include \"/usr/include/SDL2/SDL.h\"\n"}},
                 {{"src/storage/a.cpp:1", "names its header by an absolute path"}}},
        TreeCase{"ThroughAMacro",
                 {{"src/storage/a.cpp", "#define HEADER <SDL.h>\n#include HEADER\n"}},
                 {{"src/storage/a.cpp:2", "#include HEADER names its header through a macro"}}},
        TreeCase{"SdlInQuotes",
                 {{"src/screens/a.cpp", "#include \"SDL2/SDL.h\"\n"}},
                 {{"src/screens/a.cpp:1",
                   "\"SDL2/SDL.h\" is a header of SDL2, which only src/host/audio, src/host/terminal and "
                   "src/host/window may include"}}},
        TreeCase{"SdlWithSpacesAfterTheHash",
                 {{"src/training/a.cpp", "\n#  include <SDL2/SDL.h>\n"}},
                 {{"src/training/a.cpp:2", "<SDL2/SDL.h> is a header of SDL2"}}},
        TreeCase{"SdlOnJoinedLines",
                 {{"src/platform/sound/a.cpp", "#include \\\n  <SDL.h>\n#inc\\\nlude <SDL_audio.h>\n"}},
                 {{"src/platform/sound/a.cpp:1", "<SDL.h> is a header of SDL2"},
                  {"src/platform/sound/a.cpp:3", "a header of SDL2"}}},
        TreeCase{"SdlBehindComments",
                 {{"src/logbook/a.cpp", "/* c */ # /* c */ include /* c */ <SDL_timer.h> // c\n"}},
                 {{"src/logbook/a.cpp:1", "<SDL_timer.h> is a header of SDL2"}}},
        TreeCase{
            "SdlInTheHostSeam", {{"src/host/a.cpp", "#include <SDL.h>\n"}}, {{"src/host/a.cpp:1", "a header of SDL2"}}},
        TreeCase{"NcursesInTheLogic",
                 {{"src/platform/console/a.cpp", "#include <ncursesw/curses.h>\n%:include \"term.h\"\n"}},
                 {{"src/platform/console/a.cpp:1", "<ncursesw/curses.h> is a header of ncurses"},
                  {"src/platform/console/a.cpp:2", "\"term.h\" is a header of ncurses"}}},
        TreeCase{"ZlibInAHost",
                 {{"src/host/sim/a.cpp", "#include <zlib.h>\n"}},
                 {{"src/host/sim/a.cpp:1", "<zlib.h> is a header of zlib, which no file of src/ may include"}}},
        TreeCase{"LibpngOutsideItsHost",
                 {{"src/logbook/a.cpp", "#include <png.h>\n"}},
                 {{"src/logbook/a.cpp:1", "<png.h> is a header of libpng, which only src/host/png may include"}}},
        TreeCase{"ArrowUp",
                 {{"src/platform/a.cpp", "#include \"screens/status_panel.h\"\n"}, {"src/screens/status_panel.h", ""}},
                 {{"src/platform/a.cpp:1", "is of src/screens, which stands above src/platform"}}},
        TreeCase{"ArrowUpInsideThePlatform",
                 {{"src/platform/sound/a.cpp", "#include <platform/console/text_console.h>\n"},
                  {"src/platform/console/text_console.h", ""}},
                 {{"src/platform/sound/a.cpp:1", "stands above src/platform/sound"}}},
        TreeCase{"LaunchKnowsNoHost",
                 {{"src/launch/a.cpp", "#include \"host/host.h\"\n"}, {"src/host/host.h", ""}},
                 {{"src/launch/a.cpp:1", "is of src/host, which src/launch does not stand on"}}},
        TreeCase{"AnotherFoldersInternalPart",
                 {{"src/training/a.cpp", "#include \"storage/internal/file_errors.h\"\n"},
                  {"src/storage/internal/file_errors.h", ""}},
                 {{"src/training/a.cpp:1", "is an internal header of src/storage"}}},
        TreeCase{"FoundBesideTheFile",
                 {{"src/platform/a.cpp", "#include \"console/text_console.h\"\n"},
                  {"src/platform/console/text_console.h", ""}},
                 {{"src/platform/a.cpp:1",
                   "is found beside the file, where the compiler looks before the include "
                   "roots: name it from src/, as \"platform/console/text_console.h\""}}},
        TreeCase{"UnknownFolder",
                 {{"src/gadgets/a.cpp", "int x;\n"}},
                 {{"src/gadgets/a.cpp:1", "src/gadgets is a folder the layer table does not know"}}},
        TreeCase{"SleepInEveryLogicLayer",
                 {{"src/launch/a.cpp", "void F() { ::sleep(1); }\n"},
                  {"src/logbook/a.cpp", "void F() { ::sleep(1); }\n"},
                  {"src/platform/a.cpp", "void F() { ::sleep(1); }\n"},
                  {"src/platform/sound/internal/a.cpp", "void F() { ::sleep(1); }\n"},
                  {"src/screens/a.cpp", "void F() { ::sleep(1); }\n"},
                  {"src/storage/a.cpp", "void F() { ::sleep(1); }\n"},
                  {"src/training/a.cpp", "void F() { ::sleep(1); }\n"}},
                 {{"src/launch/a.cpp:1", kSleep},
                  {"src/logbook/a.cpp:1", kSleep},
                  {"src/platform/a.cpp:1", kSleep},
                  {"src/platform/sound/internal/a.cpp:1", kSleep},
                  {"src/screens/a.cpp:1", kSleep},
                  {"src/storage/a.cpp:1", kSleep},
                  {"src/training/a.cpp:1", kSleep}}},
        TreeCase{"ClocksWaitsAndTimers",
                 {{"src/training/a.cpp",
                   "auto a = std::chrono::steady_clock::now();\n"
                   "auto b = std::time(nullptr);\n"
                   "auto c = clock();\n"
                   "timespec_get(&ts, TIME_UTC);\n"
                   "std::this_thread::sleep_for(d);\n"
                   "usleep(5);\n"
                   "alarm(3);\n"
                   "setitimer(ITIMER_REAL, &v, nullptr);\n"
                   "timer_create(CLOCK_MONOTONIC, nullptr, &t);\n"
                   "sleep (1);\n"
                   "nanosleep(&ts, nullptr);\n"
                   "clock_gettime(CLOCK_MONOTONIC, &ts);\n"
                   "poll(fds, 1, 100);\n"}},
                 {{"src/training/a.cpp:1", "`steady_clock` reads the real clock"},
                  {"src/training/a.cpp:2", "`time()` reads the real clock"},
                  {"src/training/a.cpp:3", "`clock()` reads the real clock"},
                  {"src/training/a.cpp:4", "`timespec_get` reads the real clock"},
                  {"src/training/a.cpp:5", "`sleep_for` waits on the real clock"},
                  {"src/training/a.cpp:5", "`this_thread` waits on the real clock"},
                  {"src/training/a.cpp:6", "`usleep` waits"},
                  {"src/training/a.cpp:7", "`alarm()` sets a real timer"},
                  {"src/training/a.cpp:8", "`setitimer` sets a real timer"},
                  {"src/training/a.cpp:9", "`timer_create` sets a real timer"},
                  {"src/training/a.cpp:10", kSleep},
                  {"src/training/a.cpp:11", "`nanosleep` waits"},
                  {"src/training/a.cpp:12", "`clock_gettime` reads the real clock"},
                  {"src/training/a.cpp:13", "`poll()` waits"}}},
        TreeCase{"ClockHeadersInTheLogic",
                 {{"src/storage/a.cpp", "#include <ctime>\n#include <thread>\n#include <sys/timerfd.h>\n"}},
                 {{"src/storage/a.cpp:1", "<ctime> reads the real clock"},
                  {"src/storage/a.cpp:2", "<thread> waits on the real clock"},
                  {"src/storage/a.cpp:3", "<sys/timerfd.h> sets a real timer"}}},
        TreeCase{"PairInThePlatform",
                 {{"src/platform/a.cpp", "#include \"platform/a.h\"\n#include \"platform/b.h\"\n"},
                  {"src/platform/a.h", ""},
                  {"src/platform/b.cpp", "#include \"platform/b.h\"\n\n#include \"platform/a.h\"\n"},
                  {"src/platform/b.h", ""}},
                 {{"src/platform/a.cpp:2",
                   "includes \"platform/b.h\", and src/platform/b.cpp:3 includes "
                   "\"platform/a.h\" back: the two include each other"}}},
        TreeCase{"PairOfHeaders",
                 {{"src/storage/a.h", "#pragma once\n#include \"storage/b.h\"\n"},
                  {"src/storage/b.h", "#pragma once\n#include \"storage/a.h\"\n"}},
                 {{"src/storage/a.h:2", "the two include each other"}}},
        TreeCase{"PairAcrossTheInternalPart",
                 {{"src/screens/a.cpp", "#include \"screens/internal/b.h\"\n"},
                  {"src/screens/a.h", ""},
                  {"src/screens/internal/b.h", "#include \"screens/a.h\"\n"}},
                 {{"src/screens/a.cpp:1", "the two include each other"}}},
        TreeCase{"PairInTools",
                 {{"tools/maker/a.cpp", "#include \"maker/b.h\"\n"},
                  {"tools/maker/a.h", ""},
                  {"tools/maker/b.cpp", "#include \"maker/a.h\"\n"},
                  {"tools/maker/b.h", ""}},
                 {{"tools/maker/a.cpp:1", "the two include each other"}}}),
    CaseName);

// These rows come close to a refusal. Comments, plain strings and raw strings hide what they
// contain, and a comment ending in a backslash hides the next line too. A time word counts only as
// a call of the real function: a variable named sleep, pc.time() and pc->sleep(1) pass, and the
// quote in 1'000 must not open a character literal. Hosts and src/main.cpp may use the clock, and
// tests, fuzz and bench are not checked. A source file including its own header makes no pair, nor
// does an include that goes one way only.
INSTANTIATE_TEST_SUITE_P(
    Allowed, LayeringCases,
    testing::Values(
        TreeCase{"IncludesInCommentsAndStrings",
                 {{"src/screens/a.cpp",
                   "// #include <SDL.h>\n"
                   "/* #include \"../storage/internal/e.h\"\n"
                   "#include <zlib.h> */\n"
                   "const char* s = \"#include <zlib.h>\";\n"
                   "const char* r = R\"(\n#include <SDL.h>\n)\";\n"
                   "// a comment carried on \\\n"
                   "#include <curses.h>\n"}},
                 {}},
        TreeCase{"TimeWordsInCommentsStringsAndNames",
                 {{"src/training/a.cpp",
                   "// sleep until the next tick; time() is the Pc's\n"
                   "const char* s = \"sleep(1)\";\n"
                   "TimeOfDay time = pc.time();\n"
                   "int sleep = state.clock + 1'000;\n"
                   "pc->sleep(1);\n"}},
                 {}},
        TreeCase{"TestsFuzzersAndBenchmarksAreNotChecked",
                 {{"src/main.cpp", ""},
                  {"tests/storage/a_test.cpp", "#include \"../../src/storage/internal/e.h\"\n#include <SDL.h>\n"},
                  {"fuzz/a_fuzzer.cpp", "#include \"../src/storage/internal/e.h\"\nvoid F() { sleep(1); }\n"},
                  {"bench/a_bench.cpp", "#include \"../src/storage/internal/e.h\"\n"},
                  {"src/storage/internal/e.h", ""}},
                 {}},
        TreeCase{"HostsMeetTheRealMachine",
                 {{"src/host/a.cpp", "#include <thread>\n#include <ctime>\nvoid F() { nanosleep(&t, nullptr); }\n"},
                  {"src/host/audio/a.cpp", "#include <SDL2/SDL.h>\n"},
                  {"src/host/png/a.cpp", "#include <png.h>\n"},
                  {"src/host/terminal/internal/a.cpp", "#include <curses.h>\nauto t = std::time(nullptr);\n"},
                  {"src/host/window/a.cpp", "#  include <SDL.h>\nvoid F() { SDL_Delay(1); }\n"},
                  {"src/main.cpp", "auto now = std::chrono::steady_clock::now();\n"}},
                 {}},
        TreeCase{"ArrowsDown",
                 {{"src/main.cpp", "#include \"host/window/w.h\"\n#include \"training/t.h\"\n"},
                  {"src/host/window/w.h", "#include \"host/audio/s.h\"\n"},
                  {"src/host/audio/s.h", "#include \"host/host.h\"\n"},
                  {"src/host/host.h", ""},
                  {"src/training/t.h", "#include \"screens/s.h\"\n#include \"logbook/l.h\"\n"},
                  {"src/training/internal/t.cpp", "#include \"training/internal/u.h\"\n#include <host/png/p.h>\n"},
                  {"src/training/internal/u.h", ""},
                  {"src/host/png/p.h", ""},
                  {"src/screens/s.h", "#include \"storage/x.h\"\n#include \"platform/console/c.h\"\n"},
                  {"src/logbook/l.h", "#include \"storage/x.h\"\n"},
                  {"src/storage/x.h", "#include \"platform/sound/clock.h\"\n"},
                  {"src/launch/o.cpp", "#include \"storage/x.h\"\n#include \"platform/pc.h\"\n"},
                  {"src/platform/console/c.h", "#include \"platform/graphics/g.h\"\n"},
                  {"src/platform/graphics/g.h", "#include \"platform/sound/clock.h\"\n"},
                  {"src/platform/sound/clock.h", "#include \"platform/pc.h\"\n"},
                  {"src/platform/pc.h", "#include \"host/host.h\"\n"}},
                 {}},
        TreeCase{"OneWayAndOnePiece",
                 {{"src/platform/pc.cpp", "#include \"platform/pc.h\"\n#include \"platform/program_end.h\"\n"},
                  {"src/platform/pc.h", "#include \"platform/program_end.h\"\n"},
                  {"src/platform/program_end.cpp", "#include \"platform/program_end.h\"\n"},
                  {"src/platform/program_end.h", ""},
                  {"tools/maker/a.cpp", "#include \"maker/a.h\"\n#include \"maker/b.h\"\n#include \"storage/x.h\"\n"},
                  {"tools/maker/a.h", ""},
                  {"tools/maker/b.h", ""},
                  {"src/storage/x.h", ""}},
                 {}}),
    CaseName);

// Examines the table itself, without any tree. The cases above lean on that table, so when this
// test fails too, it is the one to look at first.
TEST(LayerTable, ArrowsPointDownAndNameKnownFolders) { EXPECT_THAT(TableFaults(), testing::IsEmpty()); }

// What one run of the command leaves behind: violations go to out, complaints about the call or
// the tree go to errors.
struct CommandRun {
  // 0 for a clean tree, 1 for violations found, 2 when the check could not be made.
  int status = 0;
  std::string out;
  std::string errors;
};

// Runs the command inside the test process, with string streams in place of the real output. The
// arguments are those after the program's name.
CommandRun RunCheck(const std::vector<std::string>& arguments) {
  // The views point into the caller's strings, which live until the call returns.
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream errors;
  const int status = RunLayeringCheck(views, out, errors);
  return {status, out.str(), errors.str()};
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the caller. The stream buffer iterators keep spaces and newlines, which formatted
// reading would drop.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CheckLayeringCommand, PrintsEachBreakAtItsLineAndFails) {
  const FixtureTree tree("command breaks", {{"src/screens/a.cpp", "\n#include \"SDL2/SDL.h\"\n"}});
  const fs::path stamp = tree.root() / "checked";
  // The old stamp has to exist before the run. Otherwise its absence at the end would show only
  // that no stamp was written, not that the stale one was removed.
  std::ofstream(stamp) << "from a clean run before\n";
  const CommandRun run = RunCheck({"--stamp", stamp.string(), tree.root().string()});
  EXPECT_EQ(run.status, 1);
  // The one place where a printed line is compared whole, with the reason after the second colon;
  // the table rows above quote only phrases.
  EXPECT_EQ(run.out,
            "src/screens/a.cpp:2: \"SDL2/SDL.h\" is a header of SDL2, which only src/host/audio, src/host/terminal and "
            "src/host/window may include: SDL2 belongs to the window, terminal and sound hosts\n");
  // A violation is a result of the check and not a failure of the command, so this stream stays
  // empty.
  EXPECT_EQ(run.errors, "");
  // Build tools compare the times of files: a stamp left from an earlier run could make the check
  // look up to date.
  EXPECT_FALSE(fs::exists(stamp)) << "a failed check must run again in the next build";
}

// Follows the clean run from its silent output to the two files it writes: the stamp, and beside
// it a dependency file naming the folders and sources that were read.
TEST(CheckLayeringCommand, StampsACleanTreeWithWhatItRead) {
  // tools/t.cpp is empty but was read all the same, so it must be listed as well.
  const FixtureTree tree("command stamps", {{"src/screens/a.cpp", "#include <vector>\n"}, {"tools/t.cpp", ""}});
  const fs::path stamp = tree.root() / "checked";
  const CommandRun run = RunCheck({"--stamp", stamp.string(), tree.root().string()});
  EXPECT_EQ(run.status, 0) << run.out << run.errors;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(fs::exists(stamp));
  // Spaces escaped, as a Makefile's dependencies are; the folders, so that a
  // file added is seen.
  std::string root = fs::absolute(tree.root()).generic_string();
  // The inserted backslash moves the space one place on, so the search resumes at space + 2, just
  // behind it; from space + 1 it would find the same space for ever. In "a b" the space is at 1,
  // moves to 2, and the search goes on from 3.
  for (std::size_t space = root.find(' '); space != std::string::npos; space = root.find(' ', space + 2)) {
    root.insert(space, "\\");
  }
  // The dependency file has the stamp's name with .d added.
  const std::string dependencies = ReadAll(tree.root() / "checked.d");
  // The target before the colon must be the stamp's absolute path in escaped form, since an
  // unescaped space would split it into two targets.
  EXPECT_THAT(dependencies, testing::StartsWith(root + "/checked:"));
  // A space and a backslash after a name carry the list on to the next line; only the last name
  // ends in a newline, so /tools/t.cpp must close the list. The space also makes "/src \" match
  // the folder itself and not the start of /src/screens.
  for (const std::string_view read :
       {"/src \\", "/src/screens \\", "/src/screens/a.cpp \\", "/tools \\", "/tools/t.cpp\n"}) {
    EXPECT_THAT(dependencies, testing::HasSubstr(root + std::string(read)));
  }
}

// Both kinds of refusal end in status 2, which keeps them apart from the 1 of a tree with
// violations.
TEST(CheckLayeringCommand, RefusesWrongArgumentsAndATreeWithoutSrc) {
  // In turn: nothing at all, a stamp file but no root, --stamp without its file, two roots, and an
  // unknown option. In the second list x belongs to --stamp and so cannot serve as the root.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--stamp", "x"}, {"--stamp"}, {"a", "b"}, {"--verbose", "a"}}) {
    const CommandRun run = RunCheck(arguments);
    EXPECT_EQ(run.status, 2);
    // Wrong arguments get this line and nothing more; a tree without src gets a message of its
    // own.
    EXPECT_EQ(run.errors, "usage: check_layering [--stamp FILE] ROOT\n");
  }
  // Made by hand, because FixtureTree would create the src folder whose absence is tested here.
  const fs::path empty = fs::path(testing::TempDir()) / "layering check without src";
  fs::create_directories(empty);
  const CommandRun run = RunCheck({empty.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.errors, testing::HasSubstr("src is no folder"));
  // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
  // one of them fails.
  fs::remove_all(empty);
}

}  // namespace
}  // namespace vornak::layering

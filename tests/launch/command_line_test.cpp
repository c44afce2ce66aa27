/*
 * Feeds argument lists to ParseCommandLine and compares the resulting CommandLine field by field,
 * then looks into the help and version texts. Each accepted or refused command line is a row of
 * one table; Parse turns the row's words into an argv like the one main receives. Rows for
 * accepted lines state the action and the options that differ from the defaults, and rows for
 * refused lines state the exact error message.
 */
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornak {
namespace {

// The rows fill these fields by position, so a new field belongs at the end or every row that
// reaches past it must change. The defaults are what a command line without options gives, which
// lets a row stop at the last field it sets. A refused row writes {} six times, for host to
// fitFolder, just to reach error.
struct OptionCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> arguments;  // after the program's name
  LaunchAction action;
  HostChoice host = HostChoice::kAutomatic;
  bool windowed = false;
  std::optional<std::string> folder = std::nullopt;
  std::optional<std::string> png = std::nullopt;
  std::optional<std::string> tcxFolder = std::nullopt;
  std::optional<std::string> fitFolder = std::nullopt;
  // Compared whole and for accepted lines too, which must leave the error empty.
  std::string error = "";  // for a wrong command line
};

CommandLine Parse(const std::vector<std::string>& arguments) {
  // getopt_long may reorder argv: it gets copies.
  std::vector<std::string> copies{"vornak20"};
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  // The pointers are taken only once copies is complete: adding a string later could move the
  // others and leave argv dangling. The same holds for copies itself, which has to live until the
  // parse is over.
  std::vector<char*> argv;
  for (std::string& copy : copies) argv.push_back(copy.data());
  // The language promises main a null at argv[argc], and getopt_long may count on it.
  argv.push_back(nullptr);
  // The count includes the program's name but not the closing null: {"--help"} gives a count of 2
  // and an argv of 3 entries.
  return ParseCommandLine(static_cast<int>(copies.size()), argv.data());
}

class CommandLineOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineOptions, AreParsed) {
  const OptionCase& c = GetParam();
  const CommandLine line = Parse(c.arguments);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.error, c.error);
  // After a refusal only the action and the message are promised; the other fields may hold
  // whatever was read before the error.
  if (c.action == LaunchAction::kWrongUsage) return;
  // In the row HelpWinsOverTheRest --window stands before --help, yet kAutomatic is expected here
  // and no folder below: what else was given must not show in the result once help is asked for.
  EXPECT_EQ(line.host, c.host);
  EXPECT_EQ(line.windowed, c.windowed);
  EXPECT_EQ(line.folder, c.folder);
  EXPECT_EQ(line.png, c.png);
  EXPECT_EQ(line.tcxFolder, c.tcxFolder);
  EXPECT_EQ(line.fitFolder, c.fitFolder);
}

using A = LaunchAction;
using H = HostChoice;

// The rows down to ExportBoth are accepted, the rest refused. --folder takes the next word
// whatever it looks like, so --folder --window names a folder. A prefix will do while it fits one
// option: --term means --terminal, but --win fits two options and --export both exports; --window
// itself is an exact match although --windowed starts with it. Words after -- are arguments, which
// are refused. --png is judged against the whole line, since it may stand before --logbook. An
// unknown option before --help still ends in an error.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineOptions,
    ::testing::Values(
        OptionCase{"NoneRunsTheProgram", {}, A::kRun}, OptionCase{"Window", {"--window"}, A::kRun, H::kWindow},
        OptionCase{"Terminal", {"--terminal"}, A::kRun, H::kTerminal},
        OptionCase{"TerminalTwice", {"--terminal", "--terminal"}, A::kRun, H::kTerminal},
        OptionCase{"Windowed", {"--windowed"}, A::kRun, H::kAutomatic, true},
        OptionCase{"WindowWindowed", {"--window", "--windowed"}, A::kRun, H::kWindow, true},
        OptionCase{
            "FolderApart", {"--folder", "/home/anna/rowing"}, A::kRun, H::kAutomatic, false, "/home/anna/rowing"},
        OptionCase{"FolderJoined", {"--folder=rowing"}, A::kRun, H::kAutomatic, false, "rowing"},
        OptionCase{"FolderTwiceTakesTheLast", {"--folder", "a", "--folder", "b"}, A::kRun, H::kAutomatic, false, "b"},
        OptionCase{"FolderNamedLikeAnOption", {"--folder", "--window"}, A::kRun, H::kAutomatic, false, "--window"},
        OptionCase{"AnAbbreviation", {"--term", "--fold", "x"}, A::kRun, H::kTerminal, false, "x"},
        OptionCase{"Help", {"--help"}, A::kHelp},
        OptionCase{"HelpWinsOverTheRest", {"--window", "--help", "--folder", "x"}, A::kHelp},
        OptionCase{"Version", {"--version"}, A::kVersion}, OptionCase{"Logbook", {"--logbook"}, A::kLogbook},
        OptionCase{"LogbookOfAFolder", {"--folder", "x", "--logbook"}, A::kLogbook, H::kAutomatic, false, "x"},
        OptionCase{"LogbookPng",
                   {"--logbook", "--png", "chart.png"},
                   A::kLogbook,
                   H::kAutomatic,
                   false,
                   std::nullopt,
                   "chart.png"},
        OptionCase{"PngBeforeLogbook",
                   {"--png=chart.png", "--logbook"},
                   A::kLogbook,
                   H::kAutomatic,
                   false,
                   std::nullopt,
                   "chart.png"},
        OptionCase{
            "ExportTcx", {"--export-tcx", "out"}, A::kExport, H::kAutomatic, false, std::nullopt, std::nullopt, "out"},
        OptionCase{"ExportFit",
                   {"--export-fit=fit"},
                   A::kExport,
                   H::kAutomatic,
                   false,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   "fit"},
        OptionCase{"ExportBoth",
                   {"--export-fit", "fit", "--export-tcx", "tcx"},
                   A::kExport,
                   H::kAutomatic,
                   false,
                   std::nullopt,
                   std::nullopt,
                   "tcx",
                   "fit"},
        // Wrong command lines.
        OptionCase{"Unknown", {"--fast"}, A::kWrongUsage, {}, {}, {}, {}, {}, {}, "unknown option '--fast'"},
        OptionCase{"ShortOption", {"-h"}, A::kWrongUsage, {}, {}, {}, {}, {}, {}, "unknown option '-h'"},
        OptionCase{"Ambiguous",
                   {"--win"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "ambiguous option '--win' (--window, --windowed)"},
        OptionCase{
            "ArgumentToAFlag", {"--window=yes"}, A::kWrongUsage, {}, {}, {}, {}, {}, {}, "--window takes no argument"},
        OptionCase{"FolderWithoutItsArgument",
                   {"--folder"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "--folder needs an argument"},
        OptionCase{"EmptyFolder",
                   {"--folder="},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "--folder needs a name, not an empty one"},
        OptionCase{"AnArgument",
                   {"vornak20.dat"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "unexpected argument 'vornak20.dat'"},
        OptionCase{"AnArgumentAfterOptions",
                   {"--window", "--", "x"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "unexpected argument 'x'"},
        OptionCase{"UnknownBeforeHelp",
                   {"--fast", "--help"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "unknown option '--fast'"},
        OptionCase{"WindowAndTerminal",
                   {"--window", "--terminal"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "--window and --terminal cannot be given together"},
        OptionCase{"PngWithoutLogbook",
                   {"--png", "a.png"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "--png goes with --logbook"},
        OptionCase{"LogbookAndExport",
                   {"--logbook", "--export-tcx", "out"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "--logbook and --export-tcx cannot be given together"},
        OptionCase{"LogbookAndFit",
                   {"--export-fit", "out", "--logbook"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "--logbook and --export-fit cannot be given together"},
        OptionCase{"ExportAbbreviated",
                   {"--export", "out"},
                   A::kWrongUsage,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   "ambiguous option '--export' (--export-tcx, --export-fit)"}),
    [](const ::testing::TestParamInfo<OptionCase>& param) { return std::string(param.param.name); });

TEST(CommandLine, TheHelpNamesEveryOption) {
  const std::string help = HelpText();
  // Options with an argument are looked up together with its placeholder, so the help must show
  // DIR or FILE after them.
  for (const char* option : {"--help", "--version", "--window", "--terminal", "--windowed", "--folder DIR", "--logbook",
                             "--png FILE", "--export-tcx DIR", "--export-fit DIR", "--heart-rate"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // The usage line must stand in the help word for word, so the two texts cannot drift apart.
  EXPECT_NE(help.find(UsageLine()), std::string::npos);
}

TEST(CommandLine, TheVersionNamesTheProgramAndItsLicence) {
  const std::string version = VersionText();
  // Only the first line is compared whole. VORNAK_VERSION has to be a string literal, because the
  // compiler joins it to the text before it; the cut at the first newline keeps the licence lines
  // out of the comparison.
  EXPECT_EQ(version.substr(0, version.find('\n')), "vornak20 (VORNAK MASTER) " VORNAK_VERSION);
  EXPECT_NE(version.find("License GPL-2.0-or-later"), std::string::npos) << version;
  EXPECT_EQ(version.back(), '\n');
}

}  // namespace
}  // namespace vornak

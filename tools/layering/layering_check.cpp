/*
 * Turns the command line into a root and an optional stamp, reads the source tree, gathers what
 * each file and each pair of files breaks, and prints it sorted. The rule tables are checked
 * before the tree is read, since a verdict drawn from contradictory rules would mean nothing. An
 * old stamp is removed before the reading starts, and a new one is written only when no violation
 * was found.
 */
#include "layering/layering_check.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "layering/file_rules.h"
#include "layering/layer_table.h"
#include "layering/mutual_includes.h"

namespace vornak::layering {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage = "usage: check_layering [--stamp FILE] ROOT";

struct Arguments {
  std::optional<fs::path> stamp;
  fs::path root;
};

// `--stamp` is taken as an option only among exactly three arguments: `next` becomes 2 and the
// size test reads 3 == 2 + 1. With `--stamp FILE` alone `next` stays 0, and 2 != 1 refuses it. The
// size test stands first so that `arguments[next]` is in range.
std::optional<Arguments> ParseArguments(std::span<const std::string_view> arguments) {
  Arguments parsed;
  std::size_t next = 0;
  if (arguments.size() == 3 && arguments[0] == "--stamp") {
    parsed.stamp = fs::path(arguments[1]);
    next = 2;
  }
  if (arguments.size() != next + 1 || arguments[next].starts_with('-')) return std::nullopt;
  parsed.root = fs::path(arguments[next]);
  return parsed;
}

// A path as a Makefile's dependency list writes it.
std::string DependencyName(const fs::path& path) {
  std::string name;
  for (const char c : path.generic_string()) {
    if (c == ' ' || c == '#') name += '\\';
    if (c == '$') name += '$';
    name += c;
  }
  return name;
}

bool WriteStamp(const fs::path& stamp, const fs::path& root, const SourceTree& tree) {
  fs::path dependencies = stamp;
  dependencies += ".d";
  std::ofstream list(dependencies, std::ios::trunc);
  list << DependencyName(fs::absolute(stamp)) << ":";
  for (const std::string& folder : tree.folders) list << " \\\n  " << DependencyName(fs::absolute(root / folder));
  for (const SourceFile& file : tree.files) list << " \\\n  " << DependencyName(fs::absolute(root / file.path));
  list << "\n";
  // Flushing here brings a failed write to light while it can still be returned; the stamp is then
  // not begun, so it does not appear without its list.
  if (!list.flush()) return false;
  std::ofstream written(stamp, std::ios::trunc);
  written << "no layer rule broken\n";
  return static_cast<bool>(written.flush());
}

}  // namespace

std::vector<Violation> CheckTree(const SourceTree& tree) {
  std::vector<Violation> violations;
  for (const SourceFile& file : tree.files) {
    std::vector<Violation> found = CheckFile(file);
    violations.insert(violations.end(), found.begin(), found.end());
  }
  std::vector<Violation> mutual = FindMutualIncludes(tree.files);
  violations.insert(violations.end(), mutual.begin(), mutual.end());
  // Mutual includes were appended after all the per-file findings; the sort puts them in among
  // those.
  std::sort(violations.begin(), violations.end());
  return violations;
}

int RunLayeringCheck(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& errors) {
  const std::optional<Arguments> parsed = ParseArguments(arguments);
  if (!parsed) {
    errors << kUsage << "\n";
    return 2;
  }
  if (const std::vector<std::string> faults = TableFaults(); !faults.empty()) {
    for (const std::string& fault : faults) errors << "tools/layering/layer_table.cpp: " << fault << "\n";
    return 2;
  }
  // With an error code, a failed removal does not throw, which matters because the try block
  // starts only below.
  std::error_code ignored;
  if (parsed->stamp) fs::remove(*parsed->stamp, ignored);
  try {
    const SourceTree tree = ReadSourceTree(parsed->root);
    const std::vector<Violation> violations = CheckTree(tree);
    for (const Violation& violation : violations) out << ToString(violation) << "\n";
    if (!violations.empty()) return 1;
    if (parsed->stamp && !WriteStamp(*parsed->stamp, parsed->root, tree)) {
      errors << "check_layering: cannot write " << parsed->stamp->string() << "\n";
      return 2;
    }
    return 0;
  } catch (const std::exception& error) {
    errors << "check_layering: " << error.what() << "\n";
    return 2;
  }
}

}  // namespace vornak::layering

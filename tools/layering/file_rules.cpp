/*
 * Applies the layer rules to one file and collects a message for each break. Each include passes
 * through up to four checks, on its name, its layer, its library and its time header, and the
 * first fault found ends the checks for that include. Files of logic folders then have their
 * identifiers compared with the names of clocks, waits and timers. The rules themselves come from
 * the layer table; the functions here decide which of them apply and word the result. Nothing is
 * kept between files.
 */
#include "layering/file_rules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "layering/layer_table.h"

namespace vornak::layering {
namespace {

using Fault = std::optional<std::string>;

// The empty folder stands for src itself and gives "src/".
std::string InSrc(std::string_view folder) { return "src/" + std::string(folder); }

// "src/a, src/b and src/c".
std::string FolderList(std::string_view list) {
  const std::vector<std::string_view> folders = Words(list);
  std::string text;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // The last word is joined with "and", the earlier ones with commas: "host/png host" becomes
    // "src/host/png and src/host".
    if (i > 0) text += i + 1 == folders.size() ? " and " : ", ";
    text += InSrc(folders[i]);
  }
  return text;
}

// Works by address, so `rule` must be an element of Folders() itself, as FindFolder returns it. A
// copy would give a meaningless place.
std::size_t PlaceInTable(const FolderRule& rule) { return static_cast<std::size_t>(&rule - Folders().data()); }

// How the include names its header.
Fault NameFault(const ResolvedInclude& include, Area area) {
  const IncludeDirective& directive = include.directive;
  const std::string written = AsWritten(directive);
  // Comes first because the tests below judge the written name, and a computed include has none to
  // rely on.
  if (directive.form == HeaderForm::kComputed) {
    return "#include " +
           (written.empty() ? std::string("names no header") : written + " names its header through a macro") +
           ", which the check cannot follow: name the header itself";
  }
  const std::string_view from = area == Area::kSrc ? "src/" : "tools/ or src/";
  if (IsAbsolute(directive.name)) {
    return written + " names its header by an absolute path: name it from " + std::string(from);
  }
  if (Climbs(directive.name)) {
    return written + " climbs out of its folder (\"..\"), past the include roots: name the header from " +
           std::string(from);
  }
  // Applies to src/ alone; a file of tools/ may include a header found beside it. The substr(4) in
  // the message drops the leading "src/", so "src/training/x.h" is suggested as "training/x.h".
  if (area == Area::kSrc && include.besideFile) {
    return written +
           " is found beside the file, where the compiler looks before the include roots: name it from src/, as \"" +
           include.header.substr(4) + "\"";
  }
  return {};
}

// Arrows point down only, and a folder's internal/ part is its own.
Fault LayerFault(const SourceFile& file, const FolderRule& rule, const ResolvedInclude& include) {
  // An include without a resolved header is left to the library and time header checks.
  if (include.header.empty()) return {};
  const Placement header = PlaceInSrc(include.header);
  // Must come before the test for internal headers, or a folder could not include its own.
  if (header.folder == file.folder) return {};
  const std::string written = AsWritten(include.directive);
  // Comes before the table is asked, so being allowed to include a folder never opens its internal
  // part.
  if (header.internal) {
    return written + " is an internal header of " + InSrc(header.folder) +
           ", which only that folder's own files may include";
  }
  const FolderRule* const target = FindFolder(header.folder);
  if (target == nullptr) return written + " is in " + InSrc(header.folder) + ", a folder the layer table does not know";
  if (ListHolds(rule.mayInclude, header.folder)) return {};
  // The include is already refused here; the place only picks the message. A header of training in
  // platform stands above it. One of platform/graphics in storage stands lower but is not in
  // storage's list, so it gets the message that names the allowed folders.
  if (PlaceInTable(*target) > PlaceInTable(rule)) {
    return written + " is of " + InSrc(header.folder) + ", which stands above " + InSrc(file.folder) +
           ": arrows point down only";
  }
  const std::string allowed = rule.mayInclude.empty() ? "no other folder" : FolderList(rule.mayInclude);
  return written + " is of " + InSrc(header.folder) + ", which " + InSrc(file.folder) +
         " does not stand on: it includes " + allowed + " alone";
}

// The hosts' libraries stay in their hosts.
Fault LibraryFault(const SourceFile& file, const ResolvedInclude& include) {
  if (!include.header.empty() || include.directive.form == HeaderForm::kComputed) return {};
  for (const LibraryRule& library : Libraries()) {
    // A library with an empty folder list is refused in the whole of src/, because ListHolds finds
    // nothing in it.
    if (!HeaderMatches(library.headers, include.directive.name) || ListHolds(library.folders, file.folder)) continue;
    const std::string where = library.folders.empty() ? "no file of src/ may include"
                                                      : "only " + FolderList(library.folders) + " may include";
    return AsWritten(include.directive) + " is a header of " + std::string(library.library) + ", which " + where +
           ": " + std::string(library.why);
  }
  return {};
}

Fault TimeHeaderFault(const FolderRule& rule, const ResolvedInclude& include) {
  if (rule.kind != FolderKind::kLogic || !include.header.empty()) return {};
  for (const TimeHeader& header : TimeHeaders()) {
    if (include.directive.name == header.header)
      return AsWritten(include.directive) + " " + std::string(Explain(header.use));
  }
  return {};
}

void CheckTimeNames(const SourceFile& file, std::vector<Violation>& violations) {
  for (const IdentifierUse& identifier : file.identifiers) {
    for (const TimeName& time : TimeNames()) {
      // Some names are also ordinary words. A variable called `time` passes, while a call
      // `time(...)` is reported.
      if (identifier.name != time.name || (time.onlyCalled && !identifier.called)) continue;
      violations.push_back(
          {file.path, identifier.line,
           "`" + identifier.name + (time.onlyCalled ? "()" : "") + "` " + std::string(Explain(time.use))});
    }
  }
}

}  // namespace

std::vector<Violation> CheckFile(const SourceFile& file) {
  std::vector<Violation> violations;
  // Stays null for files of tools/ and for unknown folders. The checks that need a rule are then
  // skipped, but the naming check still runs.
  const FolderRule* const rule = file.area == Area::kSrc ? FindFolder(file.folder) : nullptr;
  if (file.area == Area::kSrc && rule == nullptr) {
    violations.push_back({file.path, 1,
                          InSrc(file.folder) + " is a folder the layer table does not know: give it its layer in "
                                               "tools/layering/layer_table.cpp"});
  }
  for (const ResolvedInclude& include : file.includes) {
    // The order matters: a badly written name is reported as such and not a second time as a layer
    // or library break.
    Fault fault = NameFault(include, file.area);
    if (!fault && rule != nullptr) fault = LayerFault(file, *rule, include);
    if (!fault && file.area == Area::kSrc) fault = LibraryFault(file, include);
    if (!fault && rule != nullptr) fault = TimeHeaderFault(*rule, include);
    if (fault) violations.push_back({file.path, include.directive.line, std::move(*fault)});
  }
  // Runs after the includes, so the violations of a file are not sorted by line.
  if (rule != nullptr && rule->kind == FolderKind::kLogic) CheckTimeNames(file, violations);
  return violations;
}

}  // namespace vornak::layering

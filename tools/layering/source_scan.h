// The two things of a C++ source file that the layer rules read, found as
// the preprocessor finds them: its include directives and its identifiers.
//
// A backslash at a line's end joins the next line to it (also with spaces
// after it, as both compilers allow); comments are white space, so an include
// or a name inside one is none; string, character and raw string literals
// are skipped whole. A directive starts with `#` (or its digraph `%:`) as the
// first token of a line, with any white space or comment before the
// directive's name and between it and the header's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::layering {

enum class HeaderForm : std::uint8_t {
  kQuoted,    // #include "name"
  kAngled,    // #include <name>
  kComputed,  // #include MACRO: the header's name comes from a macro
};

// One #include, #include_next or #import.
struct IncludeDirective {
  int line = 0;  // the line of its `#`, counted from 1
  HeaderForm form = HeaderForm::kQuoted;
  std::string name;  // between the quotes or brackets; kComputed: the rest of the line as written
};

// One identifier outside comments and literals.
struct IdentifierUse {
  int line = 0;
  std::string name;
  bool called = false;  // followed by `(`, and no member named after `.` or `->`
};

struct SourceScan {
  std::vector<IncludeDirective> includes;
  std::vector<IdentifierUse> identifiers;
};

SourceScan ScanSource(std::string_view text);

// The include's header as written: "name", <name>, or the macro.
std::string AsWritten(const IncludeDirective& include);

}  // namespace vornak::layering

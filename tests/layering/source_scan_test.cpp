// The layer check's reading of a source: every include the preprocessor
// takes, at the line of its `#`, and no include or name that a comment, a
// string or a joined line hides.
#include "layering/source_scan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::layering {
namespace {

// "3 <a.h>", "1 \"b.h\"", "2 MACRO".
std::vector<std::string> Includes(const SourceScan& scan) {
  std::vector<std::string> includes;
  for (const IncludeDirective& include : scan.includes) {
    // The name comes with its quotes or brackets as far as the source has them: an unterminated
    // one is expected as "1 <a.h", and an include without a name leaves only the number and the
    // space, "1 ".
    includes.push_back(std::to_string(include.line) + " " + AsWritten(include));
  }
  return includes;
}

// "2 sleep()" for a call, "2 sleep" for any other use.
std::vector<std::string> Identifiers(const SourceScan& scan) {
  std::vector<std::string> identifiers;
  for (const IdentifierUse& identifier : scan.identifiers) {
    // The parentheses come from the scan's flag, not from the text: pc.time() is expected as "1
    // time", because a member does not count as a call.
    identifiers.push_back(std::to_string(identifier.line) + " " + identifier.name + (identifier.called ? "()" : ""));
  }
  return identifiers;
}

// One source and what the scan must find in it. Both lists are in source order and are compared
// whole, so a missing, extra or displaced entry fails the case. The views point at string
// literals, which outlive the test run; a temporary string would leave them dangling.
struct ScanCase {
  std::string_view name;
  std::string_view text;
  std::vector<std::string> includes;
  std::vector<std::string> identifiers;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const ScanCase& scanCase, std::ostream* out) { *out << scanCase.name; }

class ScanSourceCases : public testing::TestWithParam<ScanCase> {};

// GoogleTest takes only letters, digits and underscores here, and no name twice within one
// instantiation.
std::string CaseName(const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); }

TEST_P(ScanSourceCases, FindsWhatThePreprocessorFinds) {
  const SourceScan scan = ScanSource(GetParam().text);
  EXPECT_EQ(Includes(scan), GetParam().includes);
  // Checked for the include cases too: the words of a directive must not turn up as identifiers,
  // so #include <a.h> expects none. The macro in #include HEADER is expected in both lists.
  EXPECT_EQ(Identifiers(scan), GetParam().identifiers);
}

INSTANTIATE_TEST_SUITE_P(
    Includes, ScanSourceCases,
    testing::Values(
        ScanCase{"QuotesAndBrackets", "#include \"a.h\"\n#include <b.h>\n", {"1 \"a.h\"", "2 <b.h>"}, {}},
        ScanCase{"SpacesAndTabs", "  #   include   <a.h>\n#\tinclude\t\"b.h\"\n", {"1 <a.h>", "2 \"b.h\""}, {}},
        ScanCase{"NoSpaceBeforeTheName", "#include<a.h>\n#include\"b.h\"\n", {"1 <a.h>", "2 \"b.h\""}, {}},
        ScanCase{"CommentsInsideAndAfter",
                 "# /* c */ include /* c */ <a.h> // c\n#/**/include\"b.h\"/* c */\n",
                 {"1 <a.h>", "2 \"b.h\""},
                 {}},
        ScanCase{"CommentAcrossLinesAfterTheHash", "#/*\n*/include <a.h>\n", {"1 <a.h>"}, {}},
        ScanCase{"CommentBeforeTheHash", "/* c */ #include <a.h>\n", {"1 <a.h>"}, {}},
        // The comment is one space: its line end does not end the line.
        ScanCase{"BlockCommentAcrossLinesBeforeTheHash", "/* a\n b */ #include <a.h>\n", {"2 <a.h>"}, {}},
        ScanCase{"BlockCommentAcrossLinesAfterCode",
                 "x; /* a\n */ #include <a.h>\n",
                 {},
                 {"1 x", "2 include", "2 a", "2 h"}},
        ScanCase{"JoinedLines",
                 "#include \\\n  <a.h>\n#inc\\\nlude \"b.h\"\n#include <c.h>\n",
                 {"1 <a.h>", "3 \"b.h\"", "5 <c.h>"},
                 {}},
        ScanCase{"JoinedWithSpacesAfterTheBackslash", "#include \\  \n<a.h>\n", {"1 <a.h>"}, {}},
        ScanCase{"JoinedCrLf", "#include \\\r\n<a.h>\r\n#include <b.h>\r\n", {"1 <a.h>", "3 <b.h>"}, {}},
        ScanCase{"Digraph", "%:include <a.h>\n%: include \"b.h\"\n", {"1 <a.h>", "2 \"b.h\""}, {}},
        ScanCase{"IncludeNextAndImport", "#include_next <a.h>\n#import \"b.h\"\n", {"1 <a.h>", "2 \"b.h\""}, {}},
        ScanCase{"InEveryBranchOfAConditional",
                 "#if 0\n#include <a.h>\n#else\n#include <b.h>\n#endif\n",
                 {"2 <a.h>", "4 <b.h>"},
                 {}},
        ScanCase{"ThroughAMacro", "#include HEADER // c\n", {"1 HEADER"}, {"1 HEADER"}},
        ScanCase{"Unterminated", "#include <a.h\n", {"1 <a.h"}, {"1 a", "1 h"}},
        ScanCase{"NoName", "#include\n", {"1 "}, {}},
        ScanCase{"InALineComment", "// #include <a.h>\nx; // #include \"b.h\"\n", {}, {"2 x"}},
        // A backslash at its end carries a line comment on to the next line.
        ScanCase{"InALineCommentCarriedOn", "// a comment \\\n#include <a.h>\n", {}, {}},
        ScanCase{"InABlockComment", "/*\n#include <a.h>\n*/\n", {}, {}},
        ScanCase{"InAString", "s = \"\\\n#include <a.h>\";\n", {}, {"1 s"}},
        ScanCase{"InARawString", "s = R\"x(\n#include <a.h>\n)\" )x\";\n#include <b.h>\n", {"4 <b.h>"}, {"1 s"}},
        ScanCase{"InAMacroBody", "#define X \\\n#include <a.h>\n", {}, {"1 X", "2 include", "2 a", "2 h"}},
        ScanCase{"NotFirstOnItsLine", "x #include <a.h>\n", {}, {"1 x", "1 include", "1 a", "1 h"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Identifiers, ScanSourceCases,
    testing::Values(
        ScanCase{"Calls",
                 "::sleep(1); sleep (2);\nstd::time\n(nullptr);\n",
                 {},
                 {"1 sleep()", "1 sleep()", "2 std", "2 time()", "3 nullptr"}},
        ScanCase{"MembersAreNoCalls",
                 "pc.time(); pc->sleep(1); t.clock;\n",
                 {},
                 {"1 pc", "1 time", "1 pc", "1 sleep", "1 t", "1 clock"}},
        ScanCase{
            "NamesWithoutACall", "TimeOfDay time; int sleep = 0;\n", {}, {"1 TimeOfDay", "1 time", "1 int", "1 sleep"}},
        ScanCase{"InComments", "// sleep(1)\n/* time(nullptr) */ x;\n", {}, {"2 x"}},
        ScanCase{"InLiterals", "f(\"sleep(1)\", 'a', u8\"time()\", L'b', R\"(clock())\");\n", {}, {"1 f()"}},
        // A digit separator is no quote: the call after it is seen.
        ScanCase{"DigitSeparators", "n = 1'000 + 0x1p-3 + sleep(1);\n", {}, {"1 n", "1 sleep()"}},
        ScanCase{"EscapedQuotes", "s = \"a\\\"b(\"; c = '\\''; sleep(1);\n", {}, {"1 s", "1 c", "1 sleep()"}},
        ScanCase{"JoinedName", "sle\\\nep(1);\n", {}, {"1 sleep()"}}),
    CaseName);

}  // namespace
}  // namespace vornak::layering

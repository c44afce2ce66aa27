// Names of the cases of parameterized tests. GoogleTest names a case by its
// index alone, and CMake's test discovery puts the case's printed value
// beside it, a dump of its bytes for a struct: these give each case a short
// name of letters, digits and '_' that says which case it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornak::test {

// The case's index (which keeps the names of a table apart), then `text`
// as a name may hold it: letters and digits as they are, a sign before a
// number as "minus" or "plus", every other run of bytes as one '_'; at most
// 32 characters of the text. "-2.5%" gives "3_minus2_5" as case 3.
std::string CaseName(std::size_t index, std::string_view text);

// The same with a number, written as briefly as it reads back: 2.5 gives
// "2_5", -0.25 "minus0_25", infinity "inf".
std::string CaseName(std::size_t index, double value);

}  // namespace vornak::test

// The fatal error report in plain words. The PC's message ("File not found
// in module VORNAK20 at address ...") names no file and no place; once the
// terminal or the display is given back, the program says on standard error
// what failed, where it looked and what to do.
#pragma once

#include <string>

#include "platform/program_end.h"

namespace vornak {

// One line for `fatal`: `place` is where the failing file was looked for
// (its path; empty when the end names no file).
std::string FatalExplanation(const FatalEnd& fatal, const std::string& place);

// The same where the store that holds the files (the browser's storage)
// refused to store the failing file: that refusal, whatever message the
// program ended on, in place of a disk's causes.
std::string RefusedStoreExplanation(const FatalEnd& fatal, const std::string& place);

}  // namespace vornak

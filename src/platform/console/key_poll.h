// Looking at the keyboard without waiting.
#pragma once

#include <string>

#include "platform/pc.h"

namespace vornak {

// The first waiting key, taken out of the buffer: its character as a
// one-character text, or code 0 and its scan code for a key without one.
// The empty text when no key waits. Never blocks, never writes. A pending
// break is left for the tone service to act on.
std::string PollKey(Pc& pc);

}  // namespace vornak

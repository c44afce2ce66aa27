// Line input: a prompt, one edited line, and its conversion to a text or a
// 16-bit integer, asked again ("Redo from start") until the line converts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

namespace vornak {

// With `questionMark`, "? " follows the prompt.
std::string InputText(Pc& pc, const std::string& prompt, bool questionMark);
std::int16_t InputInteger(Pc& pc, const std::string& prompt, bool questionMark);
// The same, refusing with "Overflow" a number outside lowest to highest.
std::int16_t InputIntegerWithin(Pc& pc, const std::string& prompt, bool questionMark, std::int16_t lowest,
                                std::int16_t highest);

// What the line input shows when it takes an entry back: a blank row, then
// "Redo from start" on a row of its own. A prompt with rules of its own
// shows it before it asks again.
void ShowRedoFromStart(Pc& pc);

}  // namespace vornak

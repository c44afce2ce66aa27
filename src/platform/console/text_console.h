// The text console: the only way the program writes text to the screen. It
// keeps the cursor, the text window and the colours (ConsoleState in the
// video memory) and works the same in the text and the graphics mode.
//
// Arguments outside their range end the program with "Illegal function
// call"; the screen then stays as it was before the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pc.h"

namespace vornak {

void SetColours(Pc& pc, std::int16_t foreground, std::int16_t background);
void ClearScreen(Pc& pc);
void ClearTextWindow(Pc& pc);
void SetTextWindow(Pc& pc, std::int16_t top, std::int16_t bottom);
// An omitted row or column keeps the cursor's current one.
void MoveCursor(Pc& pc, std::optional<std::int16_t> row, std::optional<std::int16_t> column);
void PrintText(Pc& pc, const std::string& text);
void PrintInteger(Pc& pc, std::int16_t value);
void PrintReal(Pc& pc, float value);
void NewLine(Pc& pc);
// The program only ever asks for the 80 columns it already has.
void SetTextWidth(Pc& pc, std::int16_t columns);

// One character by the writing rule: a cursor past column 80 first takes a
// line end; the character goes into the cursor's cell; the cursor moves on.
void WriteCharacter(Pc& pc, std::uint8_t code);
// Every character of `text` by the writing rule, without the fit rule.
void WriteCharacters(Pc& pc, const std::string& text);

}  // namespace vornak

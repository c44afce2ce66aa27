// UTF-8 for the workout log: the profile's PC characters converted, and
// checks that keep bytes read from the log from reaching a terminal raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornak {

// A text of PC character codes (a name from the profile) as UTF-8, each code
// as the character its glyph shows; trailing blanks (spaces and code 0, which
// shows as a blank) are dropped.
std::string PcTextAsUtf8(std::string_view pcText);

// Well-formed UTF-8 with no control character (C0, DEL or C1).
bool IsCleanUtf8(std::string_view text);

// Clean UTF-8 text with every character that changes how text around it is
// shown without being seen itself (the bidirectional embeddings, overrides
// and isolates, the left-to-right and right-to-left marks, the zero width
// space) as U+FFFD, so that a name can neither reorder nor hide the text of
// a view or an export.
std::string WithInvisiblesShown(std::string_view text);

// `text` for a message: printable ASCII as itself, every other byte as \xNN;
// cut to 40 bytes with "..." after.
std::string PrintableText(std::string_view text);

// The number of characters of clean UTF-8 text, each taken as one column
// (a malformed sequence as one, as Utf8Characters gives it).
std::size_t CharacterCount(std::string_view text);

// The characters of clean UTF-8 text. Text that is not UTF-8 cannot come
// here from the log (its reader takes only clean names); should it come all
// the same, each malformed sequence (host/utf8.h) is one U+FFFD, so that
// nothing but a character is ever shown or exported.
std::u32string Utf8Characters(std::string_view text);

// Clean UTF-8 text with every character beyond ASCII as "?", for an output
// that shows ASCII only.
std::string AsciiOnly(std::string_view text);

}  // namespace vornak

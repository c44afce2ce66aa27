/*
 * Works on text from the front: the UTF-8 functions decode one step, use its character and shorten
 * the view by the step's length, so their loops rely on a malformed step having a length too.
 * CharacterCount, AsciiOnly and WithInvisiblesShown go through Utf8Characters and so meet a
 * malformed sequence already replaced, while IsCleanUtf8 decodes for itself because it must refuse
 * one.
 */
#include "logbook/utf8_text.h"

#include <cstdint>
#include <cstdio>

#include "host/cp437.h"
#include "host/utf8.h"

namespace vornak {
namespace {

// U+FFFD, the replacement character: shows where something was that is not
// shown.
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::string PcTextAsUtf8(std::string_view pcText) {
  std::size_t length = pcText.size();
  while (length > 0 && (pcText[length - 1] == ' ' || pcText[length - 1] == '\0')) --length;
  std::string text;
  for (std::size_t i = 0; i < length; ++i) AppendUtf8(text, Cp437ToUnicode(static_cast<std::uint8_t>(pcText[i])));
  return text;
}

bool IsCleanUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (!step.valid) return false;
    const char32_t c = step.character;
    // Tab and line feed are below 0x20, so a text holding either is refused as well.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    text.remove_prefix(step.length);
  }
  return true;
}

std::string WithInvisiblesShown(std::string_view text) {
  const auto invisible = [](char32_t c) {
    return c == 0x200B || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  };
  std::string shown;
  for (const char32_t c : Utf8Characters(text)) AppendUtf8(shown, invisible(c) ? kReplacement : c);
  return shown;
}

std::string PrintableText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    // The backslash is escaped too, as \x5C, so that a backslash in the result always begins an
    // escape and the text cannot imitate one.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  // The limit counts bytes read, not characters written: 40 escaped bytes give 160 characters
  // before the dots.
  if (text.size() > kShown) shown += "...";
  return shown;
}

std::size_t CharacterCount(std::string_view text) { return Utf8Characters(text).size(); }

std::u32string Utf8Characters(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    characters += step.valid ? step.character : kReplacement;
    text.remove_prefix(step.length);
  }
  return characters;
}

std::string AsciiOnly(std::string_view text) {
  std::string ascii;
  for (const char32_t c : Utf8Characters(text)) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  return ascii;
}

}  // namespace vornak

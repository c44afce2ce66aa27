#include "logbook/utf8_text.h"

#include <cstdint>
#include <cstdio>

#include "host/cp437.h"

namespace vornak {

std::string PcTextAsUtf8(std::string_view pcText) {
  std::size_t length = pcText.size();
  while (length > 0 && (pcText[length - 1] == ' ' || pcText[length - 1] == '\0')) --length;
  std::string text;
  for (std::size_t i = 0; i < length; ++i) AppendUtf8(text, Cp437ToUnicode(static_cast<std::uint8_t>(pcText[i])));
  return text;
}

bool IsCleanUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    std::uint32_t c = 0;
    std::uint32_t lowest = 0;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1Fu, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0Fu, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07u, lowest = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;  // overlong, beyond, surrogate
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    i += length;
  }
  return true;
}

std::string WithInvisiblesShown(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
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
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  if (text.size() > kShown) shown += "...";
  return shown;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::u32string Utf8Characters(std::string_view text) {
  std::u32string characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3Fu);
    }
    characters += static_cast<char32_t>(c);
    i += length;
  }
  return characters;
}

std::string AsciiOnly(std::string_view text) {
  std::string ascii;
  for (const char32_t c : Utf8Characters(text)) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  return ascii;
}

}  // namespace vornak

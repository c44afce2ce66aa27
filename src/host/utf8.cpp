#include "host/utf8.h"

#include <optional>

namespace vornak {
namespace {

constexpr std::uint8_t kContinuationLow = 0x80;
constexpr std::uint8_t kContinuationHigh = 0xBF;

// A first byte's sequence: its length and the range its second byte must be
// in (the bytes after that are any continuation byte). The narrow ranges
// keep out what the wide one would let in: E0 and F0 the overlong forms, ED
// the surrogates, F4 what lies beyond U+10FFFF.
struct Sequence {
  std::size_t length;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
};

std::optional<Sequence> SequenceOf(std::uint8_t first) {
  if (first < 0x80) return Sequence{1, 0, 0};
  if (first < 0xC2) return std::nullopt;  // a continuation byte, or C0 and C1, which begin only overlong forms
  if (first <= 0xDF) return Sequence{2, kContinuationLow, kContinuationHigh};
  if (first == 0xE0) return Sequence{3, 0xA0, kContinuationHigh};
  if (first == 0xED) return Sequence{3, kContinuationLow, 0x9F};
  if (first <= 0xEF) return Sequence{3, kContinuationLow, kContinuationHigh};
  if (first == 0xF0) return Sequence{4, 0x90, kContinuationHigh};
  if (first <= 0xF3) return Sequence{4, kContinuationLow, kContinuationHigh};
  if (first == 0xF4) return Sequence{4, kContinuationLow, 0x8F};
  return std::nullopt;  // F5 to FF begin nothing below U+10FFFF
}

Utf8Step Malformed(std::size_t length) { return {false, 0, length}; }

}  // namespace

Utf8Step DecodeUtf8(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  const std::optional<Sequence> sequence = SequenceOf(bytes[0]);
  if (!sequence) return Malformed(1);
  if (sequence->length == 1) return {true, bytes[0], 1};
  // The first byte's payload: the bits below its length marker.
  char32_t character = bytes[0] & (0x7Fu >> sequence->length);
  for (std::size_t k = 1; k < sequence->length; ++k) {
    if (k == bytes.size()) return Malformed(k);
    const std::uint8_t low = k == 1 ? sequence->secondLow : kContinuationLow;
    const std::uint8_t high = k == 1 ? sequence->secondHigh : kContinuationHigh;
    if (bytes[k] < low || bytes[k] > high) return Malformed(k);
    character = character << 6 | (bytes[k] & 0x3Fu);
  }
  return {true, character, sequence->length};
}

Utf8Step DecodeUtf8(std::string_view bytes) {
  return DecodeUtf8(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace vornak

/*
 * Converts between a trainer record and its 54-byte file form at fixed offsets, and reads such a
 * file. ProfileBytes and ProfileRecord mirror each other, so a change to an offset or width in one
 * must be made in the other.
 */
#include "support/profile_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vornak::test {
namespace {

// "Rower" in a field of 20 is followed by 15 spaces; a longer text loses its end.
void PutText(Bytes& bytes, std::size_t offset, std::size_t width, const std::string& text) {
  for (std::size_t i = 0; i < width; ++i)
    bytes[offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

// -2 becomes 0xFFFE and is stored as FE FF.
void PutNumber(Bytes& bytes, std::size_t offset, std::int16_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::string Text(const Bytes& bytes, std::size_t offset, std::size_t width) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

std::int16_t Number(const Bytes& bytes, std::size_t offset) {
  // The bytes widen to int before the shift, so FE FF gives 65534, and the cast brings back -2.
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

}  // namespace

Bytes ProfileBytes(const TrainerRecord& record) {
  // Texts take 20 + 10 + 10 bytes and seven numbers take 14, which makes 54.
  Bytes bytes(kProfileBytes, 0);
  PutText(bytes, 0, 20, record.name);
  PutText(bytes, 20, 10, record.startDate);
  PutText(bytes, 30, 10, record.lastDate);
  PutNumber(bytes, 40, record.age);
  PutNumber(bytes, 42, record.level);
  PutNumber(bytes, 44, record.rate);
  PutNumber(bytes, 46, record.tension);
  for (std::size_t i = 0; i < 3; ++i) PutNumber(bytes, 48 + 2 * i, record.pulse.rates[i]);
  return bytes;
}

TrainerRecord ProfileRecord(const Bytes& file) {
  Bytes bytes(kProfileBytes, 0);
  // The smaller size bounds the copy: bytes past 54 are ignored, and a short file leaves zeros at
  // the end.
  std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
  TrainerRecord record;
  record.name = Text(bytes, 0, 20);
  record.startDate = Text(bytes, 20, 10);
  record.lastDate = Text(bytes, 30, 10);
  record.age = Number(bytes, 40);
  record.level = Number(bytes, 42);
  record.rate = Number(bytes, 44);
  record.tension = Number(bytes, 46);
  for (std::size_t i = 0; i < 3; ++i) record.pulse.rates[i] = Number(bytes, 48 + 2 * i);
  return record;
}

std::optional<Bytes> FileBytes(const char* name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) return std::nullopt;
  // Tried here because the overload below gives an empty vector for a file it cannot open, just as
  // for an empty one.
  if (!std::ifstream(name, std::ios::binary)) return std::nullopt;
  // The std::string selects the other overload; passing `name` itself would call this function
  // again without end.
  return FileBytes(std::string(name));
}

}  // namespace vornak::test

/*
 * Turns a TrainerRecord into the profile file's 54 bytes and back. SaveRecord encodes before it
 * opens the file; LoadRecord decodes once the bytes are in. Both directions use the same offset
 * constants, so a field moved there moves for both.
 */
#include "storage/record_layout.h"

#include <algorithm>

namespace vornak {
namespace {

constexpr std::size_t kNameAt = 0, kNameWidth = 20;
constexpr std::size_t kStartDateAt = 20, kLastDateAt = 30, kDateWidth = 10;
// The last of the three pulse rates lies at 48 + 2 * 2 = 52 and ends the record, so one more needs
// a larger kRecordBytes.
constexpr std::size_t kAgeAt = 40, kLevelAt = 42, kRateAt = 44, kTensionAt = 46, kPulseAt = 48;

// A text of 4 characters in a field of 20 is followed by 16 spaces; one of 25 is cut to 20, so it
// cannot reach into the next field.
void PutText(RecordBytes& bytes, std::size_t at, std::size_t width, const std::string& text) {
  const std::size_t copied = std::min(width, text.size());
  std::copy_n(text.begin(), copied, bytes.begin() + static_cast<std::ptrdiff_t>(at));
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + copied), width - copied, std::uint8_t{' '});
}

std::string GetText(const RecordBytes& bytes, std::size_t at, std::size_t width) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + width));
}

void PutNumber(RecordBytes& bytes, std::size_t at, std::int16_t value) {
  // -2 becomes 0xFFFE and is stored as FE, FF; GetNumber joins them to 65534, and its cast makes
  // that -2 again.
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t GetNumber(const RecordBytes& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

}  // namespace

RecordBytes EncodeRecord(const TrainerRecord& record) {
  RecordBytes bytes{};
  PutText(bytes, kNameAt, kNameWidth, record.name);
  PutText(bytes, kStartDateAt, kDateWidth, record.startDate);
  PutText(bytes, kLastDateAt, kDateWidth, record.lastDate);
  PutNumber(bytes, kAgeAt, record.age);
  PutNumber(bytes, kLevelAt, record.level);
  PutNumber(bytes, kRateAt, record.rate);
  PutNumber(bytes, kTensionAt, record.tension);
  for (std::size_t i = 0; i < record.pulse.rates.size(); ++i) PutNumber(bytes, kPulseAt + 2 * i, record.pulse.rates[i]);
  return bytes;
}

TrainerRecord DecodeRecord(const RecordBytes& bytes) {
  TrainerRecord record;
  // A decoded text is as wide as its field, so encoding it again gives the same bytes.
  record.name = GetText(bytes, kNameAt, kNameWidth);
  record.startDate = GetText(bytes, kStartDateAt, kDateWidth);
  record.lastDate = GetText(bytes, kLastDateAt, kDateWidth);
  record.age = GetNumber(bytes, kAgeAt);
  record.level = GetNumber(bytes, kLevelAt);
  record.rate = GetNumber(bytes, kRateAt);
  record.tension = GetNumber(bytes, kTensionAt);
  for (std::size_t i = 0; i < record.pulse.rates.size(); ++i)
    record.pulse.rates[i] = GetNumber(bytes, kPulseAt + 2 * i);
  return record;
}

}  // namespace vornak

/*
 * Splits bytes into number fields with a small state machine: Feed filters the bytes, Take moves
 * between states and passes field text to the scanner, and EndField stores the number. The state
 * lasts between Feed calls, so a field or a CR LF pair may straddle two pieces. EndOfData must
 * follow the last piece, or a field without a terminator is not stored.
 */
#include "storage/picture_fields.h"

#include "platform/program_end.h"

namespace vornak {
namespace {

constexpr std::uint8_t kDropped = 0;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kEndOfText = 26;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kComma = ',';

}  // namespace

PictureFieldReader::PictureFieldReader(std::size_t wanted) : wanted_(wanted) {
  result_.values.reserve(wanted);
  finished_ = wanted == 0;
}

void PictureFieldReader::Feed(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    if (finished_) return;
    // Dropped before the states see it, so a zero between CR and LF does not part the pair.
    if (byte == kDropped) continue;
    if (byte == kEndOfText) {
      EndOfData();
      return;
    }
    Take(byte);
  }
}

void PictureFieldReader::Take(std::uint8_t byte) {
  switch (state_) {
    case State::kBeforeField:
      if (byte == kSpace) return;
      state_ = State::kInField;
      // Taken again in the new state because the byte may itself end the field: `5,,7` gives 5, 0
      // and 7.
      Take(byte);
      return;
    case State::kInField:
      if (byte == kComma) {
        state_ = State::kBeforeField;
      } else if (byte == kSpace) {
        state_ = State::kAfterSpace;
      } else if (byte == kCarriageReturn) {
        state_ = State::kAfterCr;
      } else {
        number_.Add(byte);
        return;
      }
      EndField();
      return;
    case State::kAfterSpace:
      if (byte == kSpace) return;
      if (byte == kComma) {
        state_ = State::kBeforeField;
      } else if (byte == kCarriageReturn) {
        // The space already ended the field, so a CR here ends only the line: `5`, space, CR is
        // one field, not two.
        state_ = State::kAfterCr;
      } else {
        state_ = State::kBeforeField;
        Take(byte);
      }
      return;
    case State::kAfterCr:
      state_ = State::kBeforeField;
      if (byte != kLineFeed) Take(byte);
      return;
  }
}

void PictureFieldReader::EndField() {
  const PictureNumber number = number_.Finish();
  number_.Reset();
  if (!number.failure.empty()) {
    Finish(number.failure);
    return;
  }
  result_.values.push_back(number.value);
  if (result_.values.size() == wanted_) Finish({});
}

void PictureFieldReader::EndOfData() {
  if (finished_) return;
  // A field under way ends with the data; a field not yet begun cannot.
  if (state_ == State::kInField) EndField();
  // With three wanted, `1,2` stores the 2 first and then fails; with two wanted, EndField has
  // already finished the reader.
  if (!finished_) Finish(message::kInputPastEnd);
}

void PictureFieldReader::Finish(std::string_view failure) {
  result_.failure = failure;
  finished_ = true;
}

PictureNumbers ReadPictureNumbers(std::span<const std::uint8_t> data, std::size_t count) {
  PictureFieldReader reader(count);
  reader.Feed(data);
  reader.EndOfData();
  return reader.result();
}

}  // namespace vornak

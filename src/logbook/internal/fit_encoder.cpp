#include "logbook/internal/fit_encoder.h"

#include <algorithm>
#include <cstdlib>

namespace vornak {
namespace {

struct TypeFacts {
  std::uint8_t code;  // the base type's number in a definition
  std::uint8_t size;  // bytes
  std::uint64_t invalid;
};

constexpr TypeFacts FactsOf(FitType type) {
  switch (type) {
    case FitType::kEnum:
      return {0x00, 1, 0xFF};
    case FitType::kUint8:
      return {0x02, 1, 0xFF};
    case FitType::kUint16:
      return {0x84, 2, 0xFFFF};
    case FitType::kUint32:
      return {0x86, 4, 0xFFFFFFFF};
    case FitType::kUint32z:
      return {0x8C, 4, 0};
  }
  return {0x00, 1, 0xFF};
}

constexpr std::uint8_t kDefinitionHeader = 0x40;  // with the local message type in the low bits
constexpr std::uint8_t kLittleEndian = 0;
constexpr std::size_t kMaxLocalTypes = 16;
constexpr std::uint8_t kHeaderSize = 14;
constexpr std::uint8_t kProtocolVersion = 0x20;  // 2.0

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The value to write: the type's invalid value when there is none, or when
// the type cannot hold it (that value itself included).
std::uint64_t Encoded(const TypeFacts& facts, const std::optional<std::uint64_t>& value) {
  const std::uint64_t largest = facts.size == 8 ? ~0ULL : (1ULL << (8 * facts.size)) - 1;
  if (!value || *value > largest || *value == facts.invalid) return facts.invalid;
  return *value;
}

}  // namespace

std::uint16_t FitCrc(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

std::uint8_t FitEncoder::LocalTypeOf(const FitMessage& message) {
  const auto known = std::find(defined_.begin(), defined_.end(), &message);
  if (known != defined_.end()) return static_cast<std::uint8_t>(known - defined_.begin());
  if (defined_.size() == kMaxLocalTypes) std::abort();  // a table of more kinds than FIT can tell apart
  const auto local = static_cast<std::uint8_t>(defined_.size());
  defined_.push_back(&message);
  records_.push_back(kDefinitionHeader | local);
  records_.push_back(0);  // reserved
  records_.push_back(kLittleEndian);
  PutLittleEndian(records_, message.number, 2);
  records_.push_back(static_cast<std::uint8_t>(message.fields.size()));
  for (const FitField& field : message.fields) {
    const TypeFacts facts = FactsOf(field.type);
    records_.push_back(field.number);
    records_.push_back(facts.size);
    records_.push_back(facts.code);
  }
  return local;
}

void FitEncoder::Write(const FitMessage& message, std::initializer_list<FitValue> values) {
  // A value for a field the table does not have is a fault of the caller's
  // table, not of any data: it would be lost without a word.
  for (const FitValue& value : values) {
    if (std::none_of(message.fields.begin(), message.fields.end(),
                     [&value](const FitField& field) { return field.number == value.field; })) {
      std::abort();
    }
  }
  records_.push_back(LocalTypeOf(message));
  for (const FitField& field : message.fields) {
    const TypeFacts facts = FactsOf(field.type);
    std::optional<std::uint64_t> given;
    for (const FitValue& value : values) {
      if (value.field == field.number) given = value.value;
    }
    PutLittleEndian(records_, Encoded(facts, given), facts.size);
  }
}

std::vector<std::uint8_t> FitEncoder::Finish(std::uint16_t profileVersion) const {
  std::vector<std::uint8_t> file;
  file.push_back(kHeaderSize);
  file.push_back(kProtocolVersion);
  PutLittleEndian(file, profileVersion, 2);
  PutLittleEndian(file, records_.size(), 4);
  for (const char c : {'.', 'F', 'I', 'T'}) file.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(file, FitCrc(file), 2);
  file.insert(file.end(), records_.begin(), records_.end());
  PutLittleEndian(file, FitCrc(file), 2);
  return file;
}

}  // namespace vornak

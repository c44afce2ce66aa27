// A small encoder of FIT files (the Flexible and Interoperable Data
// Transfer protocol, 2.0): a 14-byte header with its CRC, then for each kind
// of message its definition once and its data messages, all little-endian,
// then the CRC of everything before it. A message kind is a table of its
// fields; a data message gives values by field number, and a field it gives
// no value (or one that its type cannot hold) is written as the type's
// invalid value, which readers take as "not there".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace vornak {

// The base types of the fields written here.
enum class FitType : std::uint8_t { kEnum, kUint8, kUint16, kUint32, kUint32z };

struct FitField {
  std::uint8_t number;
  FitType type;
};

struct FitMessage {
  std::uint16_t number;  // the global message number
  std::span<const FitField> fields;
};

struct FitValue {
  std::uint8_t field;  // its number in the message's table
  std::optional<std::uint64_t> value;
};

// The CRC that FIT files carry (CRC-16 with the polynomial 0x8005, reflected,
// starting from 0).
std::uint16_t FitCrc(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);

class FitEncoder {
 public:
  // Appends a data message of `message`, preceded by its definition the
  // first time. At most 16 kinds of message.
  void Write(const FitMessage& message, std::initializer_list<FitValue> values);

  // The whole file, for the profile version `profileVersion` (21.00: 2100).
  std::vector<std::uint8_t> Finish(std::uint16_t profileVersion) const;

 private:
  std::uint8_t LocalTypeOf(const FitMessage& message);

  std::vector<const FitMessage*> defined_;  // by local message type
  std::vector<std::uint8_t> records_;
};

}  // namespace vornak

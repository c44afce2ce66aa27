// The field reader of the rower image file: splits the file's bytes into
// number fields and converts each (storage/picture_number.h). It is fed the
// data in pieces of any size and stops taking bytes once it has all the
// numbers it wants, so a file is read only as far as needed.
//
// Fields:
// - Spaces before a field are skipped; if the data ends there, the read fails
//   with "Input past end of file".
// - A comma ends a field and is consumed.
// - A space ends a field; the spaces after it are skipped, then a comma is
//   consumed, a CR is a line end as below, and anything else begins the next
//   field.
// - A CR ends a field and is consumed together with an LF right after it.
// - The end of the data ends a field.
// - A lone LF and a tab stay in the field (the conversion skips them).
// - Bytes 0 are dropped wherever they stand.
// The data ends at the end of the file or at its first byte 26.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "storage/picture_number.h"

namespace vornak {

struct PictureNumbers {
  std::vector<std::int16_t> values;  // the numbers read, in file order
  // Empty when all the numbers wanted were read; else the message that ends
  // the program ("Input past end of file", "Overflow", "Type mismatch").
  std::string_view failure;
};

class PictureFieldReader {
 public:
  explicit PictureFieldReader(std::size_t wanted);

  // Takes the next bytes of the data. Once finished() it takes no more.
  void Feed(std::span<const std::uint8_t> bytes);
  // The file has no more bytes.
  void EndOfData();
  // All the numbers wanted were read, or a failure ended the reading.
  bool finished() const { return finished_; }
  const PictureNumbers& result() const { return result_; }

 private:
  enum class State : std::uint8_t {
    kBeforeField,  // skipping spaces; the data must not end here
    kInField,
    kAfterSpace,  // a space ended the field: skip spaces, take a comma or CR
    kAfterCr,     // a CR ended the field: take an LF right after it
  };

  void Take(std::uint8_t byte);
  void EndField();
  void Finish(std::string_view failure);

  std::size_t wanted_;
  State state_ = State::kBeforeField;
  PictureNumberScanner number_;
  PictureNumbers result_;
  bool finished_ = false;
};

// The first `count` numbers of `data`, read as the whole file.
PictureNumbers ReadPictureNumbers(std::span<const std::uint8_t> data, std::size_t count);

}  // namespace vornak

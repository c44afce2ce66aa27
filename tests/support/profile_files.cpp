/*
 * Saves and loads a profile in the current directory for tests, using the program's own encoder
 * and decoder, and reads and writes whole files as raw bytes.
 */
#include "support/profile_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "storage/record_file.h"
#include "storage/record_layout.h"

namespace vornak::test {

void SaveProfile(std::int16_t level, std::int16_t rate, std::int16_t age, std::int16_t tension) {
  TrainerRecord record;
  record.name = "Rower";
  record.age = age;
  record.startDate = "07-01-1990";
  record.lastDate = "07-01-1990";
  record.level = level;
  record.rate = rate;
  record.tension = tension;
  record.pulse.rates = {150, 150, 150};
  SaveRecord(record, RealFileSystem());
}

TrainerRecord SavedProfile() {
  const std::vector<std::uint8_t> bytes = FileBytes(kRecordFileName);
  RecordBytes record{};
  // The record starts zeroed and the copy is bounded by both sizes, so a short or missing file
  // decodes as if filled up with zeros.
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  return DecodeRecord(record);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Opening cuts an existing file to nothing first; the temporary stream is flushed and closed at
  // the end of the statement.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vornak::test

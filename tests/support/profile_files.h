// Profiles on disk for whole-program tests, in the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/trainer_record.h"

namespace vornak::test {

// A profile set up for a workout at `level` and `rate`; the pulse readings
// stand at 150.
void SaveProfile(std::int16_t level, std::int16_t rate, std::int16_t age = 30, std::int16_t tension = 2);

// The profile as the file holds it (a short file reads as zeros).
TrainerRecord SavedProfile();

std::vector<std::uint8_t> FileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vornak::test

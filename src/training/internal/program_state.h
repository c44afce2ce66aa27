// Everything the main loop holds for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "host/heart_rate_source.h"
#include "logbook/log_file.h"
#include "storage/file_system.h"
#include "storage/rower_image.h"
#include "storage/trainer_record.h"
#include "training/internal/training_tables.h"

namespace vornak {

struct ProgramState {
  explicit ProgramState(FileSystem& fileSystem) : files(fileSystem) {}

  FileSystem& files;  // where the profile and the pictures are read and written
  TrainingTables tables;
  TrainerRecord record;
  // The workout of the record's level.
  std::int16_t repetitions = 0;
  float work = 0.0f;       // minutes per repetition
  std::int16_t rest = 0;   // minutes between repetitions
  // The course strip's start and finish bars, in pixels: set on every pass
  // from course_strip.h.
  std::int16_t startBar = 0;
  std::int16_t finishBar = 0;
  std::string selection;   // the answer typed at the menu
  RowerImage imageA{};     // the drive picture: legs pushing, body back
  RowerImage imageB{};     // the return picture: body forward, arms out
  std::int16_t beats = 0;  // beats counted in 15 seconds after a workout
  // The workout log's time zone and failures; none: no log is written.
  LogbookState* logbook = nullptr;
  // The heart-rate strap (--heart-rate); none: the program as it always ran.
  HeartRateSource* heartRate = nullptr;
};

}  // namespace vornak

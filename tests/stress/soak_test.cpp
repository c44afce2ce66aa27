// Long runs of the whole program on the simulated PC: ten thousand passes of
// the main loop with random answers of every kind, and forty-eight virtual
// hours of workouts across two midnights. After every pass the profile must
// hold exactly what the answers made of it (a model kept alongside), be 54
// bytes long (empty before the first save), and show on the next home screen.
//
// The random answers come from a fixed seed, printed at the start; set
// VORNAK_SOAK_SEED to try another and VORNAK_SOAK_PASSES for more or fewer
// passes, and VORNAK_SOAK_KEEP to a folder where every run's script and
// output are written (the script runs as it is in vornak20-sim, with the
// start time of its run).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "storage/record_file.h"
#include "support/fake_file_system.h"
#include "support/profile_bytes.h"
#include "support/program_run.h"
#include "support/random_entries.h"
#include "support/screen_reading.h"
#include "training/internal/progression.h"
#include "training/internal/training_tables.h"

namespace vornak {
namespace {

using test::Bytes;
using test::RandomEntries;

constexpr std::uint32_t kDefaultSeed = 20260704;
constexpr int kDefaultPasses = 10000;
constexpr int kPassesPerRun = 500;
constexpr double kTick_s = 65536.0 / 1193182.0;  // the system clock's step
constexpr double kHour_s = 3600.0;

const std::string kNextHomeScreen = "until SELECTION:? \nscreen\n";

std::uint32_t SoakSeed() {
  const char* text = std::getenv("VORNAK_SOAK_SEED");
  return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

int SoakPasses() {
  const char* text = std::getenv("VORNAK_SOAK_PASSES");
  return text != nullptr ? std::atoi(text) : kDefaultPasses;
}

// Calendar arithmetic for the program's clock: the date it shows `seconds`
// after its start, the start plus whole clock ticks.
std::chrono::sys_seconds SysTime(const CalendarTime& t) {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                      std::chrono::day{static_cast<unsigned>(t.day)}};
  return day + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

CalendarTime CalendarOf(std::chrono::sys_seconds time) {
  using namespace std::chrono;
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  CalendarTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(clock.hours().count());
  t.minute = static_cast<int>(clock.minutes().count());
  t.second = static_cast<int>(clock.seconds().count());
  return t;
}

std::string DateText(const CalendarTime& start, double seconds) {
  const double shown = std::floor(seconds / kTick_s) * kTick_s;
  const CalendarTime t = CalendarOf(SysTime(start) + std::chrono::seconds(static_cast<long long>(std::floor(shown))));
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month, t.day, t.year);
  return text;
}

// One pass of the main loop as the script answers it.
struct Pass {
  char letter = 'e';
  // E: the answers; a text or number out of its range leaves the field.
  std::string name;
  std::int16_t age = 0, tension = 0, rate = 0, level = 0;
  // C: confirmed or not; when confirmed, name and age as above.
  bool confirmed = false;
  // S: the beats.
  std::int16_t beats = 0;

  std::string Describe() const {
    std::ostringstream text;
    text << letter;
    if (letter == 'e')
      text << " name='" << name << "' age=" << age << " tension=" << tension << " rate=" << rate << " level=" << level;
    if (letter == 'c') text << (confirmed ? " confirmed name='" + name + "' age=" + std::to_string(age) : " declined");
    if (letter == 's') text << " beats=" << beats;
    return text.str();
  }
};

// What the profile must hold: the record as the last save wrote it.
class ProfileModel {
 public:
  ProfileModel() {
    FillTables(tables_);
    record_ = test::ProfileRecord(Bytes{});
  }

  bool saved() const { return saved_; }
  const TrainerRecord& record() const { return record_; }

  // The record after `pass`, on the date `today`.
  TrainerRecord After(const Pass& pass, const std::string& today) const {
    TrainerRecord r = record_;
    if (pass.letter == 'e') {
      if (!pass.name.empty()) r.name = pass.name;
      if (pass.age >= 15 && pass.age <= 75) r.age = pass.age;
      if (pass.tension >= 1 && pass.tension <= 5) r.tension = pass.tension;
      if (pass.rate >= 5 && pass.rate <= 30) r.rate = pass.rate;
      if (pass.level >= 1 && pass.level <= 10) r.level = pass.level;
    } else if (pass.letter == 'c') {
      if (pass.confirmed) {
        r.name = pass.name;
        r.age = pass.age;
        r.startDate = r.lastDate = today;
        r.level = 1;
        r.tension = 1;
        r.rate = 15;
        r.pulse.rates = {0, 0, 0};
      }
      ResetPulseHistory(tables_, r);
    } else {
      ApplyProgression(tables_, r, pass.beats);
      r.lastDate = today;
    }
    // As the file gives it back: texts cut or filled to their fields.
    return test::ProfileRecord(test::ProfileBytes(r));
  }

  void Set(const TrainerRecord& record) {
    record_ = record;
    saved_ = true;
  }

 private:
  TrainingTables tables_;
  TrainerRecord record_;
  bool saved_ = false;
};

// A run of the program over many passes, and the check of every pass.
struct SoakRun {
  CalendarTime start;
  std::vector<Pass> passes;
  std::string script = kNextHomeScreen;

  // Checks every pass against `model`, which it moves on; the first problem,
  // or nothing.
  std::string Check(const test::ProgramRun& run, const test::FakeFileSystem& files, ProfileModel& model) const {
    if (run.status != 0) return "the run ended with status " + std::to_string(run.status) + ":\n" + Tail(run.output);
    const std::vector<test::ScreenDump> screens = test::ReadScreens(run.output);
    if (screens.size() != passes.size() + 1 || files.loads().size() != passes.size() + 1) {
      return std::to_string(screens.size()) + " home screens and " + std::to_string(files.loads().size()) +
             " loads for " + std::to_string(passes.size()) + " passes";
    }
    for (std::size_t k = 0; k <= passes.size(); ++k) {
      const std::optional<Bytes>& loaded = files.loads()[k];
      const std::string where =
          "pass " + std::to_string(k) + (k > 0 ? " (after " + passes[k - 1].Describe() + ")" : "");
      if (model.saved() ? loaded != test::ProfileBytes(model.record()) : loaded.value_or(Bytes{}) != Bytes{}) {
        return where + ": the profile does not hold what the answers made of it (" +
               (loaded ? std::to_string(loaded->size()) + " bytes" : std::string("no file")) + ")";
      }
      if (const std::string difference = test::PanelDifference(screens[k], loaded.value_or(Bytes{}));
          !difference.empty()) {
        return where + ": " + difference + "\n" + screens[k].Text();
      }
      if (k == passes.size()) break;
      // The date of the pass's end; a clock step after midnight either date.
      const double end_s = screens[k + 1].at_s;
      TrainerRecord after = model.After(passes[k], DateText(start, end_s));
      const std::string earlier = DateText(start, end_s - kTick_s);
      if (files.loads()[k + 1] != test::ProfileBytes(after)) {
        const TrainerRecord alternative = model.After(passes[k], earlier);
        if (files.loads()[k + 1] == test::ProfileBytes(alternative)) after = alternative;
      }
      model.Set(after);
    }
    if (test::FileBytes(kRecordFileName) != test::ProfileBytes(model.record())) return "X changed the profile";
    return {};
  }

  static std::string Tail(const std::string& output) {
    return output.size() > 4000 ? output.substr(output.size() - 4000) : output;
  }
};

std::int16_t NumberFor(RandomEntries& entries, int low, int high) {
  if (entries.Chance(65)) return static_cast<std::int16_t>(entries.Between(low, high));
  static constexpr std::array<int, 7> kOutside = {0, -1, 32767, -32768, 100, -100, 76};
  if (entries.Chance(50)) return static_cast<std::int16_t>(kOutside[entries.Below(kOutside.size())]);
  if (entries.Chance(50)) return static_cast<std::int16_t>(entries.Chance(50) ? low - 1 : high + 1);
  return static_cast<std::int16_t>(entries.Between(-32768, 32767));
}

std::string EditorAnswers(RandomEntries& entries, Pass& pass) {
  std::string lines = entries.BadTextEntries(2) + entries.AnyTextEntry(pass.name);
  for (const auto& [field, low, high] : {std::tuple{&pass.age, 15, 75}, std::tuple{&pass.tension, 1, 5},
                                         std::tuple{&pass.rate, 5, 30}, std::tuple{&pass.level, 1, 10}}) {
    *field = NumberFor(entries, low, high);
    lines += entries.BadIntegerEntries(2) + entries.IntegerEntry(*field);
  }
  return lines;
}

std::string ResetAnswers(RandomEntries& entries, Pass& pass) {
  static constexpr std::array<std::string_view, 4> kConfirm = {"y", "Y", "y", "Y"};
  static constexpr std::array<std::string_view, 7> kDecline = {"n", "N", "YES", "", "yes", "yy", "x"};
  pass.confirmed = entries.Chance(60);
  const std::string_view answer =
      pass.confirmed ? kConfirm[entries.Below(kConfirm.size())] : kDecline[entries.Below(kDecline.size())];
  std::string lines = entries.BadTextEntries(1) + entries.TextEntry(std::string(answer));
  if (!pass.confirmed) return lines;
  lines += entries.BadTextEntries(1) + entries.AnyTextEntry(pass.name);
  pass.age = entries.Chance(70) ? static_cast<std::int16_t>(entries.Between(10, 80))
                                : static_cast<std::int16_t>(entries.Between(-32768, 32767));
  return lines + entries.BadIntegerEntries(1) + entries.IntegerEntry(pass.age);
}

// Beats whose fourfold fits 16 bits: mostly a real pulse, now and then
// anything the prompt takes.
std::int16_t BeatsFor(RandomEntries& entries) {
  if (entries.Chance(75)) return static_cast<std::int16_t>(entries.Between(15, 55));
  static constexpr std::array<int, 4> kEdges = {1, 2, 59, 60};
  if (entries.Chance(50)) return static_cast<std::int16_t>(kEdges[entries.Below(kEdges.size())]);
  return static_cast<std::int16_t>(entries.Between(1, 60));
}

// Counts no pulse can have, each asked again before the real one.
std::string RefusedBeats(RandomEntries& entries, int most) {
  static constexpr std::array<int, 7> kRefused = {0, -1, 61, 100, 1000, 8191, -8192};
  std::string lines;
  for (int n = entries.Between(0, most); n > 0; --n) {
    const int beats = entries.Chance(80) ? kRefused[entries.Below(kRefused.size())] : entries.Between(-32768, 0);
    lines += entries.IntegerEntry(static_cast<std::int16_t>(beats));
  }
  return lines;
}

// Asks the program for one workout; the beats after the workout's waits.
std::string WorkoutAnswers(RandomEntries& entries, Pass& pass, int strayKeys) {
  pass.beats = BeatsFor(entries);
  return entries.StrayKeys(strayKeys) + "until # BEATS =? \n" + entries.BadIntegerEntries(2) +
         RefusedBeats(entries, 2) + entries.IntegerEntry(pass.beats);
}

test::ProgramRun RunSoak(const SoakRun& soak, test::FakeFileSystem& files) {
  const std::string script = soak.script + "key Esc\ntype x\nkey Enter\n";
  test::ProgramRun run = test::RunScript(script, files, soak.start);
  if (const char* keep = std::getenv("VORNAK_SOAK_KEEP"); keep != nullptr) {
    static int runs = 0;
    const std::string stem = std::string(keep) + "/soak-" + std::to_string(++runs);
    std::ofstream(stem + ".script") << "# start " << soak.start.year << "-" << soak.start.month << "-" << soak.start.day
                                    << " " << soak.start.hour << ":" << soak.start.minute << ":" << soak.start.second
                                    << "\n"
                                    << script;
    std::ofstream(stem + ".out") << run.output;
  }
  return run;
}

class Soak : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

TEST_F(Soak, RandomAnswersForTenThousandPasses) {
  const std::uint32_t seed = SoakSeed();
  const int total = SoakPasses();
  std::cout << "soak seed " << seed << ", " << total << " passes (VORNAK_SOAK_SEED, VORNAK_SOAK_PASSES)\n";
  RecordProperty("seed", static_cast<int>(seed));
  RandomEntries entries(seed);
  ProfileModel model;
  CalendarTime start;
  for (int done = 0; done < total;) {
    SoakRun soak;
    soak.start = start;
    for (; done < total && soak.passes.size() < kPassesPerRun; ++done) {
      Pass pass;
      const std::uint32_t kind = entries.Below(100);
      pass.letter = kind < 50 ? 'e' : kind < 88 ? 'c' : 's';
      std::string lines = entries.RefusedMenuEntries(3) + entries.MenuEntry(pass.letter);
      if (pass.letter == 'e') lines += EditorAnswers(entries, pass);
      if (pass.letter == 'c') lines += ResetAnswers(entries, pass);
      if (pass.letter == 's') lines += WorkoutAnswers(entries, pass, 3);
      soak.script += lines + kNextHomeScreen;
      soak.passes.push_back(pass);
    }
    test::FakeFileSystem files;
    const test::ProgramRun run = RunSoak(soak, files);
    const std::string problem = soak.Check(run, files, model);
    ASSERT_EQ(problem, "") << "seed " << seed << ", passes up to " << done;
    // The next run goes on from where the clock of this one stopped.
    start =
        CalendarOf(SysTime(start) + std::chrono::seconds(std::chrono::duration_cast<std::chrono::seconds>(run.end)));
  }
}

// The seconds a workout of `level` at `rate` lasts, near enough to plan the
// waits between workouts: the countdowns and the pulse count, the strokes
// (each half ends on the first clock step at or past its mark), the rests.
double WorkoutSeconds(std::int16_t level, std::int16_t rate) {
  static constexpr std::array<std::array<double, 3>, 11> kLevels = {{{0, 0, 0},
                                                                     {5, 1, 1},
                                                                     {5, 1.5, 1},
                                                                     {5, 2, 1},
                                                                     {4, 3, 1},
                                                                     {4, 4, 1},
                                                                     {3, 5, 1},
                                                                     {2, 7, 1},
                                                                     {2, 10, 1},
                                                                     {1, 12, 0},
                                                                     {1, 15, 0}}};
  const auto& [repetitions, work, rest] = kLevels.at(static_cast<std::size_t>(level));
  const double strokes = std::nearbyint(rate * work);
  const double half = std::ceil(std::nearbyint(60.0 / (2.0 * rate)) / kTick_s) * kTick_s;
  return 40.0 + repetitions * strokes * 2.0 * half + (repetitions - 1.0) * rest * 60.0;
}

// Whether `elapsed_s` after a start at 23:00 lies in the two hours before a
// midnight or the half hour after one.
bool NearMidnight(double elapsed_s) {
  const double sinceMidnight = std::fmod(elapsed_s + 23.0 * kHour_s, 24.0 * kHour_s);
  return sinceMidnight < 0.5 * kHour_s || sinceMidnight > 22.0 * kHour_s;
}

// The seconds from the home screen to the next one of a workout of `record`
// with the answer `beats`, on a day without a midnight in it.
double DaytimeWorkoutSeconds(const TrainerRecord& record, std::int16_t beats) {
  test::ScratchDirectory directory;
  test::WriteFileBytes(kRecordFileName, test::ProfileBytes(record));
  CalendarTime noon;
  noon.hour = 12;
  const test::ProgramRun run =
      test::RunScript(kNextHomeScreen + "type s\nkey Enter\nuntil # BEATS =? \ntype " + std::to_string(beats) +
                          "\nkey Enter\n" + kNextHomeScreen + "type x\nkey Enter\n",
                      RealFileSystem(), noon);
  const std::vector<test::ScreenDump> screens = test::ReadScreens(run.output);
  EXPECT_EQ(run.status, 0);
  if (screens.size() != 2) return -1.0;
  return screens[1].at_s - screens[0].at_s;
}

// Workouts one after another from 23:00 on the last day of 1999 for two days,
// each after an edit of its rate and level, with idle waits at the menu
// away from midnight, so that a workout is running at each midnight.
TEST_F(Soak, FortyEightHoursOfWorkoutsAcrossMidnight) {
  const std::uint32_t seed = SoakSeed() + 1;
  std::cout << "soak seed " << seed << " (VORNAK_SOAK_SEED + 1)\n";
  RandomEntries entries(seed);
  SoakRun soak;
  soak.start = CalendarTime{1999, 12, 31, 23, 0, 0, 0};
  ProfileModel planned;  // the levels the progression will give, for planning
  Pass reset;
  reset.letter = 'c';
  reset.confirmed = true;
  reset.name = "Night Rower";
  reset.age = 35;
  soak.script += entries.MenuEntry('c') + entries.TextEntry("y") + entries.TextEntry(reset.name) +
                 entries.IntegerEntry(reset.age) + kNextHomeScreen;
  soak.passes.push_back(reset);
  planned.Set(planned.After(reset, ""));
  double elapsed_s = 3.0;  // the title
  while (elapsed_s < 48.25 * kHour_s) {
    double idle_s = 0.0;
    if (!NearMidnight(elapsed_s) && entries.Chance(40)) {
      idle_s = entries.Between(60, 1800);
      soak.script += "wait " + std::to_string(static_cast<int>(idle_s)) + "\n";
    }
    Pass edit;
    edit.letter = 'e';
    edit.rate = entries.Chance(70) ? static_cast<std::int16_t>(entries.Between(5, 30)) : 0;
    edit.level = entries.Chance(50) ? static_cast<std::int16_t>(entries.Between(1, 10)) : 0;
    soak.script += entries.MenuEntry('e') + entries.TextEntry("") + entries.IntegerEntry(0) + entries.IntegerEntry(0) +
                   entries.IntegerEntry(edit.rate) + entries.IntegerEntry(edit.level) + kNextHomeScreen;
    soak.passes.push_back(edit);
    planned.Set(planned.After(edit, ""));
    Pass workout;
    workout.letter = 's';
    workout.beats = entries.Chance(80) ? static_cast<std::int16_t>(entries.Between(28, 45))
                                       : static_cast<std::int16_t>(entries.Chance(50) ? 1 : 60);
    soak.script +=
        entries.MenuEntry('s') + "until # BEATS =? \n" + entries.IntegerEntry(workout.beats) + kNextHomeScreen;
    soak.passes.push_back(workout);
    elapsed_s += idle_s + WorkoutSeconds(planned.record().level, planned.record().rate);
    planned.Set(planned.After(workout, ""));
  }

  test::FakeFileSystem files;
  const test::ProgramRun run = RunSoak(soak, files);
  ProfileModel model;
  ASSERT_EQ(soak.Check(run, files, model), "") << "seed " << seed;
  EXPECT_GE(static_cast<double>(run.end.count()) / 1e9, 48.0 * kHour_s);

  // Every day of the run saw workouts end, and the workouts running at a
  // midnight took as long as the same workout by day.
  const std::vector<test::ScreenDump> screens = test::ReadScreens(run.output);
  std::set<std::string> lastDates;
  int acrossMidnight = 0;
  for (std::size_t k = 0; k < soak.passes.size(); ++k) {
    if (soak.passes[k].letter != 's') continue;
    const TrainerRecord shown = test::ProfileRecord(files.loads()[k].value_or(Bytes{}));
    const TrainerRecord after = test::ProfileRecord(files.loads()[k + 1].value_or(Bytes{}));
    lastDates.insert(after.lastDate);
    const double begin_s = screens[k].at_s;
    const double end_s = screens[k + 1].at_s;
    if (DateText(soak.start, begin_s) == DateText(soak.start, end_s)) continue;
    ++acrossMidnight;
    const double byDay_s = DaytimeWorkoutSeconds(shown, soak.passes[k].beats);
    EXPECT_NEAR(end_s - begin_s, byDay_s, 0.25)
        << "the workout of level " << shown.level << " at rate " << shown.rate << " from " << begin_s << " s";
  }
  std::set<std::string> days;
  for (const test::ScreenDump& screen : screens) days.insert(DateText(soak.start, screen.at_s));
  EXPECT_GE(days.size(), 3u) << "two midnights at least";
  EXPECT_EQ(acrossMidnight, static_cast<int>(days.size()) - 1) << "a workout ran at every midnight";
  EXPECT_EQ(lastDates, days);
}

}  // namespace
}  // namespace vornak

/*
 * Turns one log entry and its heart-rate readings into the bytes of a FIT activity file. Constant
 * tables give each message kind its fields and their widths, and FitEncoder turns values matched
 * to those tables by field number into bytes. FitDocument drives the work: it makes a FitClock
 * from the entry's start, walks the laps, writes each lap's records before the lap itself, and
 * closes with the session and the activity. Seconds are counted from the workout's start until
 * FitClock converts them. A value that is missing or negative travels as an empty optional, which
 * the encoder writes as the field's invalid value. FitDocument does not ask FitCanDate itself, so
 * the caller has to do so first.
 */
#include "logbook/internal/fit_document.h"

#include <algorithm>

#include "logbook/internal/fit_encoder.h"
#include "logbook/internal/iso_time.h"

namespace vornak {
namespace {

// The message numbers, fields and values of the FIT profile that the file
// uses, as the profile (21.x) numbers them.
namespace fit {

constexpr std::uint16_t kProfileVersion = 2100;

namespace message {
constexpr std::uint16_t kFileId = 0;
constexpr std::uint16_t kSession = 18;
constexpr std::uint16_t kLap = 19;
constexpr std::uint16_t kRecord = 20;
constexpr std::uint16_t kEvent = 21;
constexpr std::uint16_t kActivity = 34;
}  // namespace message

// Fields every message kind may have.
constexpr std::uint8_t kTimestamp = 253;
constexpr std::uint8_t kMessageIndex = 254;

namespace file_id {
constexpr std::uint8_t kType = 0, kManufacturer = 1, kProduct = 2, kTimeCreated = 4;
constexpr std::uint64_t kActivityFile = 4;
constexpr std::uint64_t kDevelopment = 255;
}  // namespace file_id

namespace event {
// The values below also serve the lap, session and activity messages, which have event and event
// type fields of their own; in the activity message those are numbered 3 and 4, not 0 and 1.
constexpr std::uint8_t kEvent = 0, kEventType = 1;
// event
constexpr std::uint64_t kTimer = 0, kSessionEvent = 8, kLapEvent = 9, kActivityEvent = 26;
// event_type
constexpr std::uint64_t kStart = 0, kStop = 1, kStopAll = 4;
}  // namespace event

namespace record {
constexpr std::uint8_t kHeartRate = 3;
}

namespace lap {
constexpr std::uint8_t kEvent = 0, kEventType = 1, kStartTime = 2, kElapsedTime = 7, kTimerTime = 8, kCycles = 10,
                       kAverageHeartRate = 15, kMaxHeartRate = 16, kAverageCadence = 17, kIntensity = 23, kTrigger = 24,
                       kSport = 25, kSubSport = 39;
constexpr std::uint64_t kActive = 0, kRest = 1;  // intensity
constexpr std::uint64_t kByTime = 1;             // lap_trigger
}  // namespace lap

namespace session {
// Several numbers differ from the lap's for the same quantity. Field 16 is the average heart rate
// here but the highest in a lap, so a constant from the wrong namespace can pass the encoder's
// check for unknown fields and still land in the wrong place.
constexpr std::uint8_t kEvent = 0, kEventType = 1, kStartTime = 2, kSport = 5, kSubSport = 6, kElapsedTime = 7,
                       kTimerTime = 8, kCycles = 10, kAverageHeartRate = 16, kMaxHeartRate = 17, kAverageCadence = 18,
                       kFirstLapIndex = 25, kLapCount = 26, kTrigger = 28;
constexpr std::uint64_t kActivityEnd = 0;  // session_trigger
}  // namespace session

namespace activity {
constexpr std::uint8_t kTimerTime = 0, kSessionCount = 1, kType = 2, kEvent = 3, kEventType = 4, kLocalTimestamp = 5;
constexpr std::uint64_t kManual = 0;
}  // namespace activity

constexpr std::uint64_t kRowing = 15;                   // sport
constexpr std::uint64_t kIndoorRowing = 14;             // sub_sport
constexpr std::uint64_t kMillisecondsPerSecond = 1000;  // the scale of the times

// Seconds from 1970-01-01 to the FIT epoch, 1989-12-31 00:00:00 UTC.
constexpr long long kEpochUnixSeconds = 631065600;

}  // namespace fit

// The message kinds, each the table of the fields it is written with.
constexpr FitField kFileIdFields[] = {{fit::file_id::kType, FitType::kEnum},
                                      {fit::file_id::kManufacturer, FitType::kUint16},
                                      {fit::file_id::kProduct, FitType::kUint16},
                                      {fit::file_id::kTimeCreated, FitType::kUint32}};
// The order of a table is the order of the bytes in its messages. The values given to Write are
// matched by number, so their order there is free, but a value whose field is not in the table
// aborts the program.
constexpr FitField kEventFields[] = {{fit::kTimestamp, FitType::kUint32},
                                     {fit::event::kEvent, FitType::kEnum},
                                     {fit::event::kEventType, FitType::kEnum}};
constexpr FitField kRecordFields[] = {{fit::kTimestamp, FitType::kUint32}, {fit::record::kHeartRate, FitType::kUint8}};
constexpr FitField kLapFields[] = {{fit::kMessageIndex, FitType::kUint16},
                                   {fit::kTimestamp, FitType::kUint32},
                                   {fit::lap::kEvent, FitType::kEnum},
                                   {fit::lap::kEventType, FitType::kEnum},
                                   {fit::lap::kStartTime, FitType::kUint32},
                                   {fit::lap::kElapsedTime, FitType::kUint32},
                                   {fit::lap::kTimerTime, FitType::kUint32},
                                   {fit::lap::kCycles, FitType::kUint32},
                                   {fit::lap::kAverageHeartRate, FitType::kUint8},
                                   {fit::lap::kMaxHeartRate, FitType::kUint8},
                                   {fit::lap::kAverageCadence, FitType::kUint8},
                                   {fit::lap::kIntensity, FitType::kEnum},
                                   {fit::lap::kTrigger, FitType::kEnum},
                                   {fit::lap::kSport, FitType::kEnum},
                                   {fit::lap::kSubSport, FitType::kEnum}};
constexpr FitField kSessionFields[] = {{fit::kMessageIndex, FitType::kUint16},
                                       {fit::kTimestamp, FitType::kUint32},
                                       {fit::session::kEvent, FitType::kEnum},
                                       {fit::session::kEventType, FitType::kEnum},
                                       {fit::session::kStartTime, FitType::kUint32},
                                       {fit::session::kSport, FitType::kEnum},
                                       {fit::session::kSubSport, FitType::kEnum},
                                       {fit::session::kElapsedTime, FitType::kUint32},
                                       {fit::session::kTimerTime, FitType::kUint32},
                                       {fit::session::kCycles, FitType::kUint32},
                                       {fit::session::kAverageHeartRate, FitType::kUint8},
                                       {fit::session::kMaxHeartRate, FitType::kUint8},
                                       {fit::session::kAverageCadence, FitType::kUint8},
                                       {fit::session::kFirstLapIndex, FitType::kUint16},
                                       {fit::session::kLapCount, FitType::kUint16},
                                       {fit::session::kTrigger, FitType::kEnum}};
constexpr FitField kActivityFields[] = {{fit::kTimestamp, FitType::kUint32},
                                        {fit::activity::kTimerTime, FitType::kUint32},
                                        {fit::activity::kSessionCount, FitType::kUint16},
                                        {fit::activity::kType, FitType::kEnum},
                                        {fit::activity::kEvent, FitType::kEnum},
                                        {fit::activity::kEventType, FitType::kEnum},
                                        {fit::activity::kLocalTimestamp, FitType::kUint32}};

// The encoder tells kinds apart by the address of these objects and keeps the pointers, so they
// must outlive it, and each Write must be given the object itself: a copy would count as a new
// kind and take another of the 16 local types.
constexpr FitMessage kFileId{fit::message::kFileId, kFileIdFields};
constexpr FitMessage kEvent{fit::message::kEvent, kEventFields};
constexpr FitMessage kRecord{fit::message::kRecord, kRecordFields};
constexpr FitMessage kLap{fit::message::kLap, kLapFields};
constexpr FitMessage kSession{fit::message::kSession, kSessionFields};
constexpr FitMessage kActivity{fit::message::kActivity, kActivityFields};

// A value that a field takes only when it is not negative: FIT has no
// negative times, counts or rates here.
std::optional<std::uint64_t> Unsigned(long long value) {
  // Zero is a value and passes; a negative number becomes "no value".
  if (value < 0) return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

// Covers both a rate that was not recorded and a negative one. Numbers too large for a byte field
// are left to the encoder, which writes them as invalid.
std::optional<std::uint64_t> Rate(std::optional<std::int16_t> bpm) {
  if (!bpm) return std::nullopt;
  return Unsigned(*bpm);
}

// A heart rate or cadence as a FIT byte: 1 to 254 (255 is "none").
bool FitsByte(long long value) { return value >= 1 && value <= 254; }

// The times of a workout on the FIT clock.
class FitClock {
 public:
  // UnixSeconds has already taken the UTC offset out, so the offset is kept apart for LocalAt to
  // add back. For 1990-07-15T09:00:17+02:00 the start is 648025217 - 631065600 = 16959617 and the
  // offset 7200, which makes the local start 16966817.
  explicit FitClock(const LocalDateTime& start)
      : startSeconds_(UnixSeconds(start) - fit::kEpochUnixSeconds), offsetSeconds_(start.utcOffsetMinutes * 60LL) {}
  // `second` counts from the start of the workout. A time before the FIT epoch gives no value; one
  // beyond 32 bits is passed on, and the encoder writes it as invalid.
  std::optional<std::uint64_t> At(long long second) const { return Unsigned(startSeconds_ + second); }
  std::optional<std::uint64_t> LocalAt(long long second) const {
    return Unsigned(startSeconds_ + second + offsetSeconds_);
  }

 private:
  long long startSeconds_;
  long long offsetSeconds_;
};

// A 32-bit field holds up to 4294967 seconds in this scale, a little under 50 days; a longer time
// is written as invalid by the encoder.
std::optional<std::uint64_t> Milliseconds(long long seconds) {
  if (seconds < 0) return std::nullopt;
  return static_cast<std::uint64_t>(seconds) * fit::kMillisecondsPerSecond;
}

// Far beyond any workout the program paces; a log edited by hand may say
// more, and a record a second of years would not fit in memory.
constexpr long long kLongestSecondBySecond = 24LL * 60 * 60;

// The records of a lap: one a second (for a workout of at most a day, else
// one at the lap's start), and one at each second the strap has a rate.
void WriteRecords(FitEncoder& file, const FitClock& fitTime, const WorkoutLap& lap, const HeartRateSeconds& heartRates,
                  bool everySecond) {
  // The end is exclusive: a lap that starts at this second writes the record for it, and after the
  // last lap FitDocument writes the closing one. Including it here would give that second two
  // records.
  const long long end = lap.startSeconds + lap.seconds;
  // The walk only moves forward through the readings, so it relies on their being in ascending
  // order of seconds.
  auto rate = FirstRateOf(lap, heartRates);
  for (long long second = lap.startSeconds; second < end;) {
    std::optional<std::uint64_t> bpm;
    // A reading counts only for its own second and is not carried over to the next. One outside 1
    // to 254 still leaves a record, with the time and no rate.
    if (rate != heartRates.end() && rate->first == second && FitsByte(rate->second)) bpm = Unsigned(rate->second);
    file.Write(kRecord, {{fit::kTimestamp, fitTime.At(second)}, {fit::record::kHeartRate, bpm}});
    while (rate != heartRates.end() && rate->first <= second) ++rate;
    // The loop above has passed every reading up to `second`, so the next one lies later and the
    // walk must advance. Without a record a second, a lap from 0 to 300 with readings at 10 and
    // 250 gets records at 0, 10 and 250. The minimum with `end` keeps a reading of a later lap out
    // of this one.
    const long long nextRate = rate != heartRates.end() ? rate->first : end;
    second = everySecond ? second + 1 : std::min(nextRate, end);
  }
}

void WriteLap(FitEncoder& file, const FitClock& fitTime, const LogEntry& e, const WorkoutLap& lap, std::size_t index,
              const HeartRateSeconds& heartRates) {
  // The bounds are those of FitsByte, so the averages and the records agree on which readings
  // count.
  const LapRates rates = RatesOf(lap, heartRates, 1, 254);
  std::optional<std::uint64_t> average, highest, cadence, strokes;
  // A lap without usable readings leaves both fields empty instead of reporting a number.
  if (!rates.points.empty()) average = Unsigned(rates.average), highest = Unsigned(rates.highest);
  if (!lap.rest && FitsByte(e.rate)) cadence = Unsigned(e.rate);
  // A rest lap has neither strokes nor cadence: the fields stay empty, which readers take as "not
  // there" and not as zero.
  if (!lap.rest) strokes = Unsigned(StrokesPerRepetition(e));
  // The message is stamped with the lap's end, and its start is a field of its own. Elapsed and
  // timer time are equal because no pauses are taken into account.
  file.Write(kLap, {{fit::kMessageIndex, index},
                    {fit::kTimestamp, fitTime.At(lap.startSeconds + lap.seconds)},
                    {fit::lap::kEvent, fit::event::kLapEvent},
                    {fit::lap::kEventType, fit::event::kStop},
                    {fit::lap::kStartTime, fitTime.At(lap.startSeconds)},
                    {fit::lap::kElapsedTime, Milliseconds(lap.seconds)},
                    {fit::lap::kTimerTime, Milliseconds(lap.seconds)},
                    {fit::lap::kCycles, strokes},
                    {fit::lap::kAverageHeartRate, average},
                    {fit::lap::kMaxHeartRate, highest},
                    {fit::lap::kAverageCadence, cadence},
                    {fit::lap::kIntensity, lap.rest ? fit::lap::kRest : fit::lap::kActive},
                    {fit::lap::kTrigger, fit::lap::kByTime},
                    {fit::lap::kSport, fit::kRowing},
                    {fit::lap::kSubSport, fit::kIndoorRowing}});
}

}  // namespace

bool FitCanDate(const LogEntry& entry) {
  // 0xFFFFFFFF is FIT's "no time".
  constexpr long long kLastSecond = 0xFFFFFFFELL;
  // Must stay the same sum as in FitClock, or this check would answer for other times than those
  // written.
  const long long start = UnixSeconds(entry.start) - fit::kEpochUnixSeconds;
  const long long offset = entry.start.utcOffsetMinutes * 60LL;
  // A negative length counts as zero, so that it cannot pull the end back under the limit.
  const long long length = entry.lengthSeconds > 0 ? entry.lengthSeconds : 0;
  // The earliest time is the start in UTC or local time, the latest the end in whichever of the
  // two runs ahead. A workout 3600 seconds after the epoch at -02:00 is refused, since its local
  // start would be -3600; with a positive offset it is the local end that has to fit.
  return start >= 0 && start + offset >= 0 && start + std::max(offset, 0LL) + length <= kLastSecond;
}

std::vector<std::uint8_t> FitDocument(const LogEntry& e, const HeartRateSeconds& heartRates) {
  const FitClock fitTime(e.start);
  const long long length = e.lengthSeconds;
  FitEncoder file;
  // FIT requires file_id to be the first message of a file.
  file.Write(kFileId, {{fit::file_id::kType, fit::file_id::kActivityFile},
                       {fit::file_id::kManufacturer, fit::file_id::kDevelopment},
                       {fit::file_id::kProduct, kFitProduct},
                       {fit::file_id::kTimeCreated, fitTime.At(0)}});
  file.Write(kEvent, {{fit::kTimestamp, fitTime.At(0)},
                      {fit::event::kEvent, fit::event::kTimer},
                      {fit::event::kEventType, fit::event::kStart}});
  const std::vector<WorkoutLap> laps = WorkoutLaps(e);
  for (std::size_t i = 0; i < laps.size(); ++i) {
    // The whole workout's length decides, not the lap's, so all laps are recorded in the same way:
    // 86400 seconds still get a record each, 86401 do not.
    WriteRecords(file, fitTime, laps[i], heartRates, length <= kLongestSecondBySecond);
    // The closing record is written inside the loop because it has to come before the last lap's
    // message, as the other records do. An entry without laps therefore gets no records at all.
    if (i + 1 == laps.size()) {
      // The end, with the pulse of the check after it.
      std::optional<std::uint64_t> pulse;
      if (FitsByte(e.pulseBpm)) pulse = Unsigned(e.pulseBpm);
      file.Write(kRecord, {{fit::kTimestamp, fitTime.At(length)}, {fit::record::kHeartRate, pulse}});
    }
    WriteLap(file, fitTime, e, laps[i], i, heartRates);
  }
  file.Write(kEvent, {{fit::kTimestamp, fitTime.At(length)},
                      {fit::event::kEvent, fit::event::kTimer},
                      {fit::event::kEventType, fit::event::kStopAll}});
  std::optional<std::uint64_t> cadence;
  if (FitsByte(e.rate)) cadence = Unsigned(e.rate);
  // A negative count is taken as zero. Each active lap carries the strokes of one repetition, and
  // the session their product: 4 repetitions of 200 strokes give 800.
  const long long repetitions = e.repetitions > 0 ? e.repetitions : 0;
  // The heart rates here are the entry's own figures, not worked out from `heartRates`. First lap
  // index and lap count refer to the message indexes 0 to n - 1 that the loop gave the laps.
  file.Write(kSession, {{fit::kMessageIndex, 0},
                        {fit::kTimestamp, fitTime.At(length)},
                        {fit::session::kEvent, fit::event::kSessionEvent},
                        {fit::session::kEventType, fit::event::kStop},
                        {fit::session::kStartTime, fitTime.At(0)},
                        {fit::session::kSport, fit::kRowing},
                        {fit::session::kSubSport, fit::kIndoorRowing},
                        {fit::session::kElapsedTime, Milliseconds(length)},
                        {fit::session::kTimerTime, Milliseconds(length)},
                        {fit::session::kCycles, Unsigned(repetitions * StrokesPerRepetition(e))},
                        {fit::session::kAverageHeartRate, Rate(e.heartRateAverage)},
                        {fit::session::kMaxHeartRate, Rate(e.heartRateMax)},
                        {fit::session::kAverageCadence, cadence},
                        {fit::session::kFirstLapIndex, 0},
                        {fit::session::kLapCount, laps.size()},
                        {fit::session::kTrigger, fit::session::kActivityEnd}});
  // The end is given in both UTC and local time, so a reader can take the offset from their
  // difference: 7200 seconds at +02:00.
  file.Write(kActivity, {{fit::kTimestamp, fitTime.At(length)},
                         {fit::activity::kTimerTime, Milliseconds(length)},
                         {fit::activity::kSessionCount, 1},
                         {fit::activity::kType, fit::activity::kManual},
                         {fit::activity::kEvent, fit::event::kActivityEvent},
                         {fit::activity::kEventType, fit::event::kStop},
                         {fit::activity::kLocalTimestamp, fitTime.LocalAt(length)}});
  // Comes after the last Write, because the header holds the size of all messages and the closing
  // CRC covers them.
  return file.Finish(fit::kProfileVersion);
}

}  // namespace vornak

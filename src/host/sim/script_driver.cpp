/*
 * WaitEvent is a loop that settles what is pending before it takes a new command: first a stored
 * quit, then queued keys, a running wait, a running `until`, and only then Step. Step itself lets
 * no time pass; it leaves its effect in the host's key queue, waitUntil_, until_, strapNews_ or
 * quit_ for the loop to act on. The driver lets time pass through PassTo, which hides whether the
 * clock is virtual or real. Once quit_ is set, every later wait returns it.
 */
#include "host/sim/script_driver.h"

#include <cstdio>
#include <fstream>
#include <utility>

#include "host/boot_clock.h"
#include "host/frame_render.h"
#include "host/png/png_file.h"
#include "host/tone_log.h"
#include "host/sim/internal/screen_dump.h"

namespace vornak {
namespace {

constexpr Nanoseconds kUntilLimit = std::chrono::seconds(7200);

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

ScriptDriver::ScriptDriver(SimHost& host, ScriptOptions options) : host_(host), options_(std::move(options)) {
  if (options_.realtime) origin_ = BootTimeNow();
}

Nanoseconds ScriptDriver::Now() {
  if (!options_.realtime) return host_.Now();
  return BootTimeNow() - origin_;
}

void ScriptDriver::PassTo(Nanoseconds time) {
  // `time` is on the scale of Now(), so the origin subtracted there is added back here.
  if (options_.realtime) {
    // A blocking sleep to the instant: nothing polls.
    SleepUntilBootTime(origin_ + time);
  } else {
    host_.AdvanceTo(time);
  }
}

double ScriptDriver::Seconds() { return static_cast<double>(Now().count()) / 1e9; }

// The quit is stored as well as returned: Step drops the returned event, and WaitEvent finds quit_
// on its next pass.
HostEvent ScriptDriver::Fail(const std::string& why) {
  if (options_.out != nullptr) *options_.out << why << "\n";
  quit_ = kScriptFailedStatus;
  return HostEvent::Of(HostEventKind::kQuit, *quit_);
}

HostEvent ScriptDriver::TimeOut(Nanoseconds deadline) {
  PassTo(deadline);
  return HostEvent::Of(HostEventKind::kTimeout);
}

HostEvent ScriptDriver::WaitEvent(std::optional<Nanoseconds> deadline) {
  for (;;) {
    if (quit_) return HostEvent::Of(HostEventKind::kQuit, *quit_);
    // The keys of a command come first, one a wait, from the host's queue.
    if (host_.KeysQueued()) return host_.WaitEvent(deadline);
    if (waitUntil_) {
      // A wait may span several deadlines. With a wait to 15 s and a deadline at 12 s, the program
      // gets its timeout at 12 s and waitUntil_ stays, so the next call goes on towards 15 s. At
      // equal times the timeout goes first.
      if (deadline && *deadline <= *waitUntil_) return TimeOut(*deadline);
      PassTo(*waitUntil_);
      waitUntil_.reset();
      continue;
    }
    if (until_) {
      // One look a pass is enough: the program draws nothing while it waits here, so without an
      // earlier deadline only the limit can come.
      if (ScreenShows(until_->text)) {
        until_.reset();
        continue;
      }
      // Counted from the command's start, not from this call: an `until` begun at 100 s fails at
      // 7300 s however many timeouts are returned in between. A deadline exactly at the limit
      // gives the failure, not a timeout.
      const Nanoseconds limit = until_->started + kUntilLimit;
      if (deadline && *deadline < limit) return TimeOut(*deadline);
      PassTo(limit);
      return Fail("until: '" + until_->text + "' not on the screen after 7200 s, at " + Fixed(Seconds(), 3));
    }
    // A deadline already reached asks for what is typed at this instant: the
    // commands that take no time act, a command that lets time pass waits.
    if (deadline && *deadline <= Now() && !NextTakesNoTime()) return HostEvent::Of(HostEventKind::kTimeout);
    // False means a failed command, which has set quit_, or the end of the script, which sets it
    // here; either way the next pass returns the quit.
    if (!Step()) {
      if (quit_) continue;
      if (options_.out != nullptr) *options_.out << "still running at " << Fixed(Seconds(), 3) << "\n";
      quit_ = kScriptEndedStatus;
    }
    // The strap's new setting is news for the program, as a real strap's
    // notification is.
    if (std::exchange(strapNews_, false)) return HostEvent::Of(HostEventKind::kSideInput);
  }
}

bool ScriptDriver::NextTakesNoTime() const {
  // At the end of the script a reached deadline still gives its timeout; the run ends at a later
  // wait that has time left or no deadline.
  if (next_ >= options_.script.size()) return false;
  const CommandKind kind = options_.script[next_].kind;
  return kind != CommandKind::kWait && kind != CommandKind::kUntil;
}

bool ScriptDriver::Step() {
  if (next_ >= options_.script.size()) return false;
  // Advanced before the command acts, so that none runs twice.
  const ScriptCommand& command = options_.script[next_++];
  // Null while there is no picture: `screen`, `state` and `shot` then do nothing and the script
  // goes on.
  const VideoMemory* video = host_.video();
  switch (command.kind) {
    case CommandKind::kWait:
      waitUntil_ = Now() + command.duration;
      break;
    case CommandKind::kType:
    case CommandKind::kKey:
      // Only queued here; WaitEvent hands them all out before it takes the next command.
      for (const HostEvent& key : command.keys) host_.Press(key);
      break;
    case CommandKind::kUntil:
      until_ = Until{command.text, Now()};
      break;
    case CommandKind::kScreen:
      if (options_.out != nullptr && video != nullptr) {
        *options_.out << "--- screen at " << Fixed(Seconds(), 3) << "\n";
        for (const std::string& row : ScreenRows(*video)) *options_.out << TrimmedRow(row) << "\n";
      }
      break;
    case CommandKind::kState:
      if (options_.out != nullptr && video != nullptr) *options_.out << StateLine(*video) << "\n";
      break;
    case CommandKind::kSeat:
      if (options_.out != nullptr) *options_.out << SeatLine(host_.seat()) << "\n";
      break;
    case CommandKind::kHeartRate:
      if (options_.strap == nullptr) {
        Fail("heart-rate: the simulator was started without --heart-rate");
        return false;
      }
      options_.strap->Set(Now(), command.strap);
      strapNews_ = true;
      break;
    case CommandKind::kShot: {
      if (video == nullptr) break;
      IndexedImage image;
      RenderFrame(*video, FrameOptions{}, image);
      std::string error;
      if (!WritePng(command.text, image, error)) {
        Fail("shot: " + error);
        return false;
      }
      break;
    }
  }
  return true;
}

bool ScriptDriver::ScreenShows(const std::string& text) const {
  const VideoMemory* video = host_.video();
  if (video == nullptr) return false;
  // The text must lie within one row. The rows are untrimmed, so spaces at its end count too.
  for (const std::string& row : ScreenRows(*video)) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

void ScriptDriver::Shutdown(int status) {
  host_.Shutdown(status);
  if (!options_.tonesPath.empty()) WriteToneLog();
}

void ScriptDriver::WriteToneLog() const {
  std::ofstream log(options_.tonesPath, std::ios::binary | std::ios::trunc);
  for (const ScheduledTone& tone : host_.tones()) {
    log << ToneLogLine(tone);
  }
  // A failed open or write leaves the stream in its failed state, so one test after the loop
  // covers both.
  if (!log && options_.out != nullptr) *options_.out << "cannot write the tone log " << options_.tonesPath << "\n";
}

}  // namespace vornak

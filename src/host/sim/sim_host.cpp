#include "host/sim/sim_host.h"

#include <cstdio>
#include <fstream>

#include "host/boot_clock.h"
#include "host/frame_render.h"
#include "host/png/png_file.h"
#include "host/sim/screen_dump.h"
#include "host/write_signals.h"

namespace vornak {
namespace {

constexpr Nanoseconds kUntilLimit = std::chrono::seconds(7200);

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

SimHost::SimHost(SimOptions options) : options_(std::move(options)) {
  IgnoreWriteSignals();
  if (options_.realtime) origin_ = BootTimeNow();
}

Nanoseconds SimHost::Now() {
  if (!options_.realtime) return now_;
  return BootTimeNow() - origin_;
}

void SimHost::PassTo(Nanoseconds time) {
  if (options_.realtime) {
    // A blocking sleep to the instant: nothing polls.
    SleepUntilBootTime(origin_ + time);
  } else {
    now_ = std::max(now_, time);
  }
}

double SimHost::Seconds() { return static_cast<double>(Now().count()) / 1e9; }

HostEvent SimHost::Fail(const std::string& why) {
  if (options_.out != nullptr) *options_.out << why << "\n";
  quit_ = kScriptFailedStatus;
  return HostEvent::Of(HostEventKind::kQuit, *quit_);
}

HostEvent SimHost::WaitEvent(std::optional<Nanoseconds> deadline) {
  for (;;) {
    if (quit_) return HostEvent::Of(HostEventKind::kQuit, *quit_);
    if (!pending_.empty()) {
      const HostEvent event = pending_.front();
      pending_.pop_front();
      return event;
    }
    if (waitUntil_) {
      if (deadline && *deadline <= *waitUntil_) {
        PassTo(*deadline);
        return HostEvent::Of(HostEventKind::kTimeout);
      }
      PassTo(*waitUntil_);
      waitUntil_.reset();
      continue;
    }
    if (until_) {
      if (ScreenShows(until_->text)) {
        until_.reset();
        continue;
      }
      const Nanoseconds limit = until_->started + kUntilLimit;
      if (deadline && *deadline < limit) {
        PassTo(*deadline);
        return HostEvent::Of(HostEventKind::kTimeout);
      }
      PassTo(limit);
      return Fail("until: '" + until_->text + "' not on the screen after 7200 s, at " + Fixed(Seconds(), 3));
    }
    // A deadline already reached asks for what is typed at this instant: the
    // commands that take no time act, a command that lets time pass waits.
    if (deadline && *deadline <= Now() && !NextTakesNoTime()) return HostEvent::Of(HostEventKind::kTimeout);
    if (!Step()) {
      if (quit_) continue;
      if (options_.out != nullptr) *options_.out << "still running at " << Fixed(Seconds(), 3) << "\n";
      quit_ = kScriptEndedStatus;
    }
  }
}

bool SimHost::NextTakesNoTime() const {
  if (next_ >= options_.script.size()) return false;
  const CommandKind kind = options_.script[next_].kind;
  return kind != CommandKind::kWait && kind != CommandKind::kUntil;
}

bool SimHost::Step() {
  if (next_ >= options_.script.size()) return false;
  const ScriptCommand& command = options_.script[next_++];
  switch (command.kind) {
    case CommandKind::kWait:
      waitUntil_ = Now() + command.duration;
      break;
    case CommandKind::kType:
    case CommandKind::kKey:
      pending_.insert(pending_.end(), command.keys.begin(), command.keys.end());
      break;
    case CommandKind::kUntil:
      until_ = Until{command.text, Now()};
      break;
    case CommandKind::kScreen:
      if (options_.out != nullptr && video_ != nullptr) {
        *options_.out << "--- screen at " << Fixed(Seconds(), 3) << "\n";
        for (const std::string& row : ScreenRows(*video_)) *options_.out << TrimmedRow(row) << "\n";
      }
      break;
    case CommandKind::kState:
      if (options_.out != nullptr && video_ != nullptr) *options_.out << StateLine(*video_) << "\n";
      break;
    case CommandKind::kShot: {
      if (video_ == nullptr) break;
      IndexedImage image;
      RenderFrame(*video_, FrameOptions{}, image);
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

bool SimHost::ScreenShows(const std::string& text) const {
  if (video_ == nullptr) return false;
  for (const std::string& row : ScreenRows(*video_)) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

void SimHost::StopTones(TimerCycles at) {
  std::erase_if(tones_, [at](const ScheduledTone& tone) { return tone.start >= at; });
  for (ScheduledTone& tone : tones_) tone.end = std::min(tone.end, at);
}

void SimHost::Shutdown(int status) {
  shutdownStatus_ = status;
  if (!options_.tonesPath.empty()) WriteToneLog();
}

void SimHost::WriteToneLog() const {
  std::ofstream log(options_.tonesPath, std::ios::binary | std::ios::trunc);
  for (const ScheduledTone& tone : tones_) {
    log << Fixed(static_cast<double>(tone.start) / kTimerHz, 6) << " "
        << Fixed(static_cast<double>(tone.end) / kTimerHz, 6) << " "
        << Fixed(static_cast<double>(kTimerHz) / tone.divisor, 2) << "\n";
  }
  if (!log && options_.out != nullptr) *options_.out << "cannot write the tone log " << options_.tonesPath << "\n";
}

}  // namespace vornak

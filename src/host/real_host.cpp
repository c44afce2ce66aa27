/*
 * Runs the wait loop that hosts share around their own blocking step, and passes tones to a
 * speaker that may be absent. Each turn takes signals, hands out a ready backlog event, updates
 * the screen and checks the deadline before it blocks; what the block gathers is picked up on the
 * next turn. Closing is one-way: later waits return the backlog's quit event.
 */
#include "host/real_host.h"

#include <chrono>
#include <string>
#include <utility>

#include "host/local_time.h"

namespace vornak {
namespace {

std::unique_ptr<SpeakerOutput> OpenSpeaker(SpeakerOpener openSpeaker, const BootClock& clock) {
  // Why there is no sound device does not matter: the program runs silent.
  std::string silentBecause;
  return openSpeaker(clock.origin(), silentBecause);
}

}  // namespace

RealHost::RealHost(SpeakerOpener openSpeaker)
    : startTime_(LocalTimeOf(std::chrono::system_clock::now())), speaker_(OpenSpeaker(openSpeaker, clock_)) {}

HostEvent RealHost::WaitEvent(std::optional<Nanoseconds> deadline) {
  if (closed_) return backlog_.QuitEvent();
  SetWaiting(true);
  const HostEvent event = WaitHere(deadline);
  // From here on a quit signal ends the process at once; one that came
  // before ends the program in order.
  SetWaiting(false);
  TakeSignals();
  return backlog_.Ending(event);
}

HostEvent RealHost::WaitHere(std::optional<Nanoseconds> deadline) {
  for (;;) {
    TakeSignals();
    // Comes before the deadline test, so an event that is ready wins over a timeout that is due.
    if (const std::optional<HostEvent> ready = backlog_.TakeReady()) return *ready;
    const Nanoseconds now = ShowDue();
    if (deadline && now >= *deadline) return HostEvent::Of(HostEventKind::kTimeout);
    if (watched_ && watched_->process()) watchedNews_ = true;
    // The exchange clears the flag, so news that arrived several times since the last report is
    // told once.
    if (std::exchange(watchedNews_, false)) return HostEvent::Of(HostEventKind::kSideInput);
    Block(deadline, now);
  }
}

pollfd RealHost::WatchedPoll() const {
  // poll(2) skips an entry with a negative descriptor, so a host can include this one in its array
  // unconditionally.
  if (!watched_) return pollfd{-1, 0, 0};
  return pollfd{watched_->descriptor(), watched_->events(), 0};
}

void RealHost::TakeWatched(const pollfd& ready) {
  if (watched_ && ready.fd >= 0 && ready.revents != 0 && watched_->process()) watchedNews_ = true;
}

void RealHost::SoundTone(const ScheduledTone& tone) {
  if (speaker_) speaker_->Sound(tone);
}

void RealHost::StopTones(TimerCycles at) {
  if (speaker_) speaker_->Stop(at);
}

bool RealHost::RingSpeakerBell() {
  if (!speaker_) return false;
  speaker_->Bell();
  return true;
}

bool RealHost::StartClosing() {
  if (closed_) return false;
  closed_ = true;
  speaker_.reset();
  return true;
}

}  // namespace vornak

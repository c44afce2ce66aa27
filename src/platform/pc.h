// The emulated PC: one object handed by reference to every procedure that
// needs the screen, the keyboard, the speaker or the clock. It sits on a
// Host and owns the video memory, the keyboard buffer and the pending break.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "host/host.h"
#include "platform/graphics_state.h"
#include "platform/key_buffer.h"
#include "platform/sound_state.h"
#include "platform/timer_cycles.h"

namespace vornak {

// Why a wait on the host came back.
enum class Wake : std::uint8_t {
  kDeadline,  // the deadline passed
  kKey,       // a key went down and was put into the keyboard buffer (or lost to a full one)
  kModifier,  // Shift, Ctrl or Alt went down alone
  kBreak,     // Ctrl+Break or Ctrl+C: now held as the pending break
  kQuit,      // the host asked the program to end (only from WaitOrQuit)
};

class Pc {
 public:
  Pc(Host& host, const Font& graphicsFont, const Font& textFont);

  Host& host() { return host_; }
  VideoMemory& video() { return video_; }
  const VideoMemory& video() const { return video_; }
  ConsoleState& console() { return video_.console; }
  const Font& graphicsFont() const { return graphicsFont_; }
  // Call after every change of the video memory, so hosts redraw.
  void Changed() { ++video_.generation; }

  GraphicsState& graphics() { return graphics_; }
  SoundState& sound() { return sound_; }

  KeyBuffer& keys() { return keys_; }
  bool BreakPending() const { return breakPending_; }
  void ClearBreak() { breakPending_ = false; }

  // What the status panel shows the rower now; the host hears of each
  // change (Host::ShowSeatStatus).
  const SeatStatus& seat() const { return seat_; }
  void TellSeat(const SeatStatus& seat);

  // The PC timer's cycles since the program started.
  TimerCycles Now() { return CyclesAt(host_.Now()); }
  const CalendarTime& startTime() const { return startTime_; }

  // Shows the screen, then blocks once on the host until the deadline (none:
  // until an event) or the next event, and files that event: a key into the
  // buffer, a break as pending. A host's request to quit unwinds the program.
  Wake Wait(std::optional<TimerCycles> deadline);
  // The same, for the program's very last wait: a request to quit comes back
  // as kQuit with its status in quitStatus() instead of unwinding.
  Wake WaitOrQuit(std::optional<TimerCycles> deadline);
  int quitStatus() const { return quitStatus_; }

  // Called inside any wait when an input beside the keyboard (a heart-rate
  // strap) has news, to show it; the wait then goes on to its deadline as
  // if nothing had come. None: such news is passed over.
  void OnSideInput(std::function<void()> handler) { sideInput_ = std::move(handler); }

  // Files every event the host already holds, without waiting: keys typed
  // together reach the host one event at a time, and a wait that must tell a
  // new key from one already waiting looks at the buffer only after this.
  // Modifiers alone are dropped. A request to quit unwinds the program.
  void TakeHeldEvents();
  // The same for the program's very last wait: false when the host asked to
  // quit (its status in quitStatus()).
  bool TakeHeldEventsOrQuit();

 private:
  Host& host_;
  VideoMemory video_;
  Font graphicsFont_;
  GraphicsState graphics_;
  SoundState sound_;
  KeyBuffer keys_;
  bool breakPending_ = false;
  int quitStatus_ = 0;
  CalendarTime startTime_;
  SeatStatus seat_;
  std::function<void()> sideInput_;
};

// The break end: what was typed and a pending break are thrown away and the
// program unwinds; the top writes "*Break*" and the tail of the report.
[[noreturn]] void EndByBreak(Pc& pc);

}  // namespace vornak

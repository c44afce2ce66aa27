/*
 * Turns host events into state the program can look at: keys in the buffer, a pending break, a
 * quit status. The waits here all go through WaitOrQuit, which files one event and names it; Wait
 * and TakeHeldEvents add the unwinding, with the status it has just stored. A break does not
 * unwind by itself but stays pending until ClearBreak.
 */
#include "platform/pc.h"

#include "platform/program_end.h"

namespace vornak {

Pc::Pc(Host& host, const Font& graphicsFont, const Font& textFont)
    : host_(host), graphicsFont_(graphicsFont), startTime_(host.StartTime()) {
  video_.textFont = textFont;
}

void Pc::TellSeat(const SeatStatus& seat) {
  seat_ = seat;
  host_.ShowSeatStatus(seat_);
}

Wake Pc::Wait(std::optional<TimerCycles> deadline) {
  const Wake wake = WaitOrQuit(deadline);
  if (wake == Wake::kQuit) throw ProgramEnd{EndReason::kHostQuit, {}, 0, quitStatus_, {}};
  return wake;
}

void Pc::TakeHeldEvents() {
  if (!TakeHeldEventsOrQuit()) throw ProgramEnd{EndReason::kHostQuit, {}, 0, quitStatus_, {}};
}

bool Pc::TakeHeldEventsOrQuit() {
  // A deadline that has already come: the host hands over what it holds and
  // then reports the deadline.
  for (Wake wake = WaitOrQuit(Now()); wake != Wake::kDeadline; wake = WaitOrQuit(Now())) {
    // Keys and breaks were filed by the wait itself, so only a quit cuts the draining short.
    if (wake == Wake::kQuit) return false;
  }
  return true;
}

Wake Pc::WaitOrQuit(std::optional<TimerCycles> deadline) {
  std::optional<Nanoseconds> hostDeadline;
  // Worked out once, before the loop, so repeated side input cannot push the deadline back.
  if (deadline) hostDeadline = TimeOfCycle(*deadline);
  HostEvent event;
  for (;;) {
    // Presented on every pass, so a change made by the side-input handler shows before the next
    // block.
    host_.Present(video_);
    event = host_.WaitEvent(hostDeadline);
    if (event.kind != HostEventKind::kSideInput) break;
    if (sideInput_) sideInput_();
  }
  switch (event.kind) {
    case HostEventKind::kKey:
      // With 15 keys waiting, a sixteenth rings the bell yet still wakes the caller as kKey.
      if (!keys_.Push({event.character, event.scanCode})) host_.RingBell();
      return Wake::kKey;
    case HostEventKind::kModifier:
      return Wake::kModifier;
    case HostEventKind::kBreak:
      breakPending_ = true;
      return Wake::kBreak;
    case HostEventKind::kQuit:
      quitStatus_ = event.exitStatus;
      return Wake::kQuit;
    case HostEventKind::kTimeout:
    case HostEventKind::kSideInput:
      break;
  }
  // Only kTimeout arrives here, since the loop above keeps kSideInput to itself.
  return Wake::kDeadline;
}

void EndByBreak(Pc& pc) {
  pc.keys().Clear();
  pc.ClearBreak();
  throw ProgramEnd{EndReason::kBreak, {}, 0, 0, {}};
}

}  // namespace vornak

/*
 * Hands events out in arrival order until a quit is noted; that quit is never cleared, so from
 * then on the queue is no longer drained and found events are dropped.
 */
#include "host/event_backlog.h"

namespace vornak {

void EventBacklog::NoteQuit(int status) {
  if (!quitStatus_) quitStatus_ = status;
}

std::optional<HostEvent> EventBacklog::TakeReady() {
  if (quitStatus_) return QuitEvent();
  if (events_.empty()) return std::nullopt;
  const HostEvent event = events_.front();
  events_.pop_front();
  return event;
}

HostEvent EventBacklog::Ending(const HostEvent& found) const { return quitStatus_ ? QuitEvent() : found; }

HostEvent EventBacklog::QuitEvent() const { return HostEvent::Of(HostEventKind::kQuit, quitStatus_.value_or(0)); }

}  // namespace vornak

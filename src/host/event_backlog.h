// What a real host keeps between the program's waits: the events it has read
// but not yet handed over (one read of the terminal or one round of window
// events can bring several keys), and the quit it noted, which from then on
// ends every wait, so that the program cannot miss it.
#pragma once

#include <deque>
#include <optional>

#include "host/key_event.h"

namespace vornak {

class EventBacklog {
 public:
  // Keeps `event` for a later wait, after those already kept.
  void Add(const HostEvent& event) { events_.push_back(event); }
  // The kept events, for a reader that appends several at once.
  std::deque<HostEvent>& events() { return events_; }

  // The program is to end with exit status `status`. The first quit noted
  // holds; later ones change nothing.
  void NoteQuit(int status);

  // What a wait hands over before it blocks: the quit once one is noted,
  // else the oldest event kept (taken out); none when the wait must block.
  std::optional<HostEvent> TakeReady();

  // The event a wait ends with, given the one it found: the quit when one
  // was noted meanwhile.
  HostEvent Ending(const HostEvent& found) const;
  // The quit as an event, for the waits after the host closed: exit status
  // 0 when none was noted.
  HostEvent QuitEvent() const;

 private:
  std::deque<HostEvent> events_;
  std::optional<int> quitStatus_;
};

}  // namespace vornak

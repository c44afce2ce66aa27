// An input beside the keyboard that the real hosts' waits watch (a
// heart-rate strap's bus), and what one handling of it did: the type the
// input's owner returns and the host reads.
#pragma once

#include <functional>
#include <optional>

#include "host/host.h"

namespace vornak {

// What one handling of a watched input did.
struct WatchedTake {
  bool news = false;  // something the program may want: it ends the wait as a kSideInput event
  // It stopped at the deadline (or its own bound) with more to handle: the
  // next block only looks, since what the input holds already wakes no poll.
  bool more = false;
};

// An input beside the keyboard that the real hosts' wait watches too (a
// heart-rate strap's bus): it is handled before every block, for what it
// holds already, and whenever its descriptor is ready. It never ends a wait
// but with its news, and never holds one past its deadline: `process` is
// handed the wait's deadline (none: the wait has none) and stops there.
struct WatchedInput {
  std::function<int()> descriptor;  // -1: nothing to watch
  std::function<short()> events;    // for poll(2)
  std::function<WatchedTake(std::optional<Nanoseconds> deadline)> process;
};

}  // namespace vornak

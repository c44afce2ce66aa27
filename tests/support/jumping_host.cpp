/*
 * Passes waits to the inner host, with deadlines fitted to its own clock.
 */
#include "support/jumping_host.h"

#include <algorithm>

namespace vornak::test {

HostEvent JumpingHost::WaitEvent(std::optional<Nanoseconds> deadline) {
  if (!Slept()) return inner_.WaitEvent(deadline ? std::min(*deadline, at_) : at_);
  if (!deadline) return inner_.WaitEvent(std::nullopt);
  // After a 60 s jump, a deadline of 100 s is 40 s on the inner clock; one already past becomes
  // now.
  return inner_.WaitEvent(std::max(*deadline - jump_, inner_.Now()));
}

}  // namespace vornak::test

/*
 * Turns two process-ending signals into plain write errors for every thread.
 */
#include "host/write_signals.h"

#include <csignal>

namespace vornak {

void IgnoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace vornak

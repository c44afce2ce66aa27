// When the waits of the real hosts wake: the blink phase of the PC display,
// which the window and the terminal both follow, and the earliest of the
// instants a wait has to wake for. Pure, so that the waits can be checked
// without a clock.
#pragma once

#include <optional>

#include "host/host.h"

namespace vornak {

// Blinking characters and the text cursor show for one half period and hide
// for the next, as the PC's display does from its frame counter (16 frames
// at 60 a second).
inline constexpr Nanoseconds kBlinkHalfPeriod{266'666'667};

// Whether blinking things show at `now` (time since the host started); they
// show in the first half period.
bool BlinkVisibleAt(Nanoseconds now);

// The first instant after `now` at which the blink phase changes; none when
// nothing blinks.
std::optional<Nanoseconds> NextBlinkChange(Nanoseconds now, bool blinks);

// The earlier of two instants, where none means never.
std::optional<Nanoseconds> Earliest(std::optional<Nanoseconds> a, std::optional<Nanoseconds> b);

}  // namespace vornak

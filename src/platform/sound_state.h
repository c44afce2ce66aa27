// The state of the tone service and the sleeps, held by the PC.
#pragma once

namespace vornak {

struct SoundState {};

}  // namespace vornak

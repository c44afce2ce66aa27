// The graphics adapter's registers that the console and the drawing share.
#pragma once

namespace vornak {

struct GraphicsState {};

}  // namespace vornak

// The switch to the 640 x 200, 16-colour graphics mode, which the program
// turns on when it first draws the course strip and keeps to its end.
#pragma once

#include "platform/pc.h"

namespace vornak {

// From the text mode: every pixel becomes attribute 0, the palette shows
// attribute n as colour n again, the viewport is the whole screen with origin
// (0, 0), and the console restarts: foreground 15 on background 0, text window
// rows 1 to 24, cursor at (1, 1). When the graphics mode is already on,
// nothing changes at all: picture, viewport, palette, colours, cursor stay.
void SetGraphicsMode(Pc& pc);

// Ends the program with "Illegal function call" unless the graphics mode is
// on: drawing has nowhere to go in the text mode.
void RequireGraphicsMode(const Pc& pc);

}  // namespace vornak

#pragma once
// Where the game's picture sits in the window: scaled to fit, keeping the
// aspect of the visible size, centred with bars on the two free sides.
#include "engine/math/geometry.h"

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // in window units, origin top left
};

Viewport fitKeepingAspect(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// A window point to view coordinates of the visible size (origin top left).
// False when the point lies outside the picture; `view` is then clamped to
// its edge (for a drag that leaves the picture).
bool windowToView(const Viewport& viewport, const bw::Size& visibleSize, float windowX, float windowY, bw::Vec2& view);

// The largest window that shows the picture whole inside `maxWidth` x
// `maxHeight` (at most at its own size).
Viewport initialWindowSize(int pictureWidth, int pictureHeight, int maxWidth, int maxHeight);

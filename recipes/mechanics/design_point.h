#pragma once
// Points and rectangles of the 768 x 1024 design space as the mechanics'
// definitions give them: in table coordinates T(x, y) = (x * scaleX,
// y * scaleMin + yOffset), in screen coordinates S(x, y) = (x * scaleX,
// y * scaleY), or raw (used as they stand). A step turns them into node
// positions with CookingStep::at().
#include "engine/math/geometry.h"

struct DesignPoint {
    enum class Space { kTable, kScreen, kRaw };
    Space space = Space::kRaw;
    float x = 0;
    float y = 0;
};

constexpr DesignPoint atT(float x, float y) { return {DesignPoint::Space::kTable, x, y}; }
constexpr DesignPoint atS(float x, float y) { return {DesignPoint::Space::kScreen, x, y}; }
constexpr DesignPoint atRaw(float x, float y) { return {DesignPoint::Space::kRaw, x, y}; }

// A rectangle between two corners (lower left, upper right), each in its
// own space: a confinement box in table coordinates, a drop zone in screen
// coordinates.
struct DesignRect {
    DesignPoint lo;
    DesignPoint hi;
};

// Lower-left corner S(x, y), width w * scaleX, height h * scaleY.
constexpr DesignRect rectS(float x, float y, float w, float h) { return {atS(x, y), atS(x + w, y + h)}; }

#pragma once
// The 768 x 1024 portrait design space every scene is laid out in, and its
// scales on a screen of the visible size.
#include "engine/math/geometry.h"

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

struct DesignScales {
    float x;    // visible width / 768
    float y;    // visible height / 1024
    float min;  // the smaller of the two (y when x is greater, else x)
};

inline DesignScales designScalesFor(const bw::Size& visible) {
    const float x = visible.width / kDesignWidth;
    const float y = visible.height / kDesignHeight;
    return {x, y, x > y ? y : x};
}

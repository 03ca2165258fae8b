#pragma once
// A point written to the engine's log in one of a fixed set of formats, each
// of two floats (the point's x and y), so that no scene can hand the log a
// format that asks for other arguments.
#include "engine/math/geometry.h"

enum class PointLogFormat {
    kNone,                  // no line
    kVec2,                  // "Vec2(%f,%f)"
    kVec2TwoDecimals,       // "Vec2(%.2f,%.2f)"
    kVec2Whole,             // "Vec2(%2.0f,%2.0f)"
    kVec2Scaled,            // "Vec2(%f*scaleX,%f*scaleY)"
    kVec2ScaledWhole,       // "Vec2(%2.f*scaleX,%2.f*scaleY)"
    kTempPoint,             // "tempPoint: X= %f  and  Y=%f"
    kTempPointTwoDecimals,  // "tempPoint:X=%.2fandY=%.2f"
};

void logPoint(PointLogFormat format, const bw::Vec2& point);

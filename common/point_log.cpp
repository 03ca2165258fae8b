/*
 * Writes a point to the log in the chosen format; kNone writes nothing.
 */
#include "common/point_log.h"

#include "engine/base/log.h"

void logPoint(PointLogFormat format, const bw::Vec2& point) {
    const double x = point.x;
    const double y = point.y;
    // Literal formats, so the compiler checks each against its arguments.
    switch (format) {
        case PointLogFormat::kNone: break;
        case PointLogFormat::kVec2: bw::log("Vec2(%f,%f)", x, y); break;
        case PointLogFormat::kVec2TwoDecimals: bw::log("Vec2(%.2f,%.2f)", x, y); break;
        // Rounds to whole numbers and pads to two characters: (7.6, 120.2) prints as "Vec2(
        // 8,120)".
        case PointLogFormat::kVec2Whole: bw::log("Vec2(%2.0f,%2.0f)", x, y); break;
        // scaleX and scaleY are plain text in the output; the values are printed as given, not
        // multiplied.
        case PointLogFormat::kVec2Scaled: bw::log("Vec2(%f*scaleX,%f*scaleY)", x, y); break;
        case PointLogFormat::kVec2ScaledWhole: bw::log("Vec2(%2.f*scaleX,%2.f*scaleY)", x, y); break;
        case PointLogFormat::kTempPoint: bw::log("tempPoint: X= %f  and  Y=%f", x, y); break;
        case PointLogFormat::kTempPointTwoDecimals: bw::log("tempPoint:X=%.2fandY=%.2f", x, y); break;
    }
}

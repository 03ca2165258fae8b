#pragma once
// Touches and key events. Touches arrive in view coordinates (origin top
// left, y down) and are converted to engine coordinates (origin bottom left).
#include <string>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"

namespace bw {

class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }          // engine coordinates
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const;                          // view coordinates

    // Used by the dispatcher.
    void setTouchInfo(int id, const Vec2& engineLocation, bool isStart);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

enum class KeyCode { kNone = 0, kBack = 6, kEscape = kBack, kMenu = 15, kSpace = 59, kEnter = 35, kOther = 1000 };

}  // namespace bw

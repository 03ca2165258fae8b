/*
 * Keeps a touch's start, previous and current points in engine coordinates as its events arrive,
 * and converts to view coordinates only on request.
 */
#include "engine/input/touch.h"

#include "engine/director/director.h"

namespace bw {

Vec2 Touch::getLocationInView() const { return Director::getInstance()->convertToUI(location_); }

void Touch::setTouchInfo(int id, const Vec2& engineLocation, bool isStart) {
    id_ = id;
    if (isStart) {
        start_ = previous_ = location_ = engineLocation;
    } else {
        previous_ = location_;
        location_ = engineLocation;
    }
}

}  // namespace bw

#pragma once
// Straight moves. MoveBy is relative: two running on one node add up.
// MoveTo goes from where the node stands at start to an absolute point.
#include "engine/actions/action.h"
#include "engine/actions/tween.h"
#include "engine/math/geometry.h"

namespace bw {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Vec2& getDelta() const { return delta_; }

private:
    Vec2 delta_;
    RelativeTrack<Vec2> track_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace bw

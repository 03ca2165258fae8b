#pragma once
// Parabolic hops. JumpBy is relative (adds up with other relative moves);
// JumpTo lands exactly on an absolute point. Height is in node units.
#include "engine/actions/action.h"
#include "engine/actions/tween.h"
#include "engine/math/geometry.h"

namespace bw {

// Height above the straight line after progress t of `jumps` equal hops.
float jumpHeightAt(float t, float height, int jumps);

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    RelativeTrack<Vec2> track_;
};

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
    float height_ = 0;
    int jumps_ = 1;
};

}  // namespace bw

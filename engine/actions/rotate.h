#pragma once
// Rotations in degrees, clockwise positive. RotateTo turns straight from the
// current angle to the target (no shorter way round, no wrapping), so a turn
// to -360 from 0 is a full turn. RotateBy is relative and adds up.
#include "engine/actions/action.h"
#include "engine/actions/tween.h"

namespace bw {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0;
    float start_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    bool init(float duration, float delta);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0;
    RelativeTrack<float> track_;
};

}  // namespace bw

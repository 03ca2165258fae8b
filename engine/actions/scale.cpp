/*
 * Scales a node on each axis over a duration. ScaleTo keeps its arguments apart from the end
 * values worked out on start, so ScaleBy can inherit update and change only how the end is
 * derived. The arguments stay untouched, which lets clone and a restart work from the original
 * settings.
 */
#include "engine/actions/scale.h"

#include "engine/actions/tween.h"
#include "engine/scene/node.h"

namespace bw {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    argX_ = scaleX;
    argY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, argX_, argY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = argX_;
    endY_ = argY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(tween(startX_, endX_, t));
    target_->setScaleY(tween(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, argX_, argY_); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 2 reverses to 0.5; zero has no inverse, so it stays 0 to avoid dividing by zero.
    float rx = argX_ != 0 ? 1 / argX_ : 0;
    float ry = argY_ != 0 ? 1 / argY_ : 0;
    return create(duration_, rx, ry);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call must come first: it reads the start scale and sets the end to the bare factor,
    // which is then replaced. Start 3 with factor 2 ends at 6.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * argX_;
    endY_ = startY_ * argY_;
}

}  // namespace bw

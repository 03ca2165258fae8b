/*
 * Drives a colour layer's opacity up and down again, and swaps which scene is visible while the
 * colour covers everything. The base class owns the timing and calls progress().
 */
#include "engine/scene/transition_fade.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/layer.h"

namespace bw {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    fadeColor_ = color;
    overlay_ = LayerColor::create(Color4B(color.r, color.g, color.b, 0));
    // Above the new scene at 0 and the old one at -1.
    addChild(overlay_, 1);
    return true;
}

void TransitionFade::progress(float t) {
    // Out to the colour, then in from it; the new scene shows from half way.
    bool secondHalf = t >= 0.5f;
    // At t = 0.25 and 0.75 cover is 0.5, giving opacity 128; at t = 0.5 it is 1, giving 255.
    float cover = secondHalf ? 2.0f - 2.0f * t : 2.0f * t;
    if (cover < 0) cover = 0;
    if (cover > 1) cover = 1;
    overlay_->setOpacity(std::uint8_t(std::lround(cover * 255.0f)));
    if (in_) in_->setVisible(secondHalf);
    if (out_) out_->setVisible(!secondHalf);
}

std::string TransitionFade::describe() const {
    return describeAs("TransitionFade") + bw::format(" duration=%.2f", double(duration_));
}

}  // namespace bw

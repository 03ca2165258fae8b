/*
 * Fades a node's opacity to a set end value, with FadeIn and FadeOut as the cases that end at 255
 * and 0 and reverse into each other.
 */
#include "engine/actions/fade.h"

#include "engine/actions/tween.h"
#include "engine/scene/node.h"

namespace bw {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not in init(), so one fade started after another sets out from the
    // opacity the first has left.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // stop() clears target_, and a late update() then changes nothing.
    if (target_) target_->setOpacity(tweenByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace bw

/*
 * Builds the stove, flame, pan and knob into the step and turns slides of the knob into lighting
 * and putting out. The knob carries the state: its opacity decides whether a touch may grab it,
 * its tag which way a slide works. Lighting locks the knob and by default starts the ingredient
 * queue; freeKnob() opens it again, and the next slide puts the flame out and by default ends the
 * step. build() must run first, since the touch handlers work on sprites it stores in the step.
 */
#include "recipes/mechanics/stove.h"

#include "common/sound_helpers.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/timeline.h"

namespace {
// The two opacities look the same on screen, which lets the knob carry its lock state unseen.
constexpr std::uint8_t kFree = 255;
constexpr std::uint8_t kLocked = 254;
constexpr float kSizzleSeconds = 3.13f;
}  // namespace

Stove::Stove(CookingStep& step, StoveDef def) : StepMechanic(step), def_(std::move(def)) {}

void Stove::build() {
    const float scale = step.scaleMin;

    step.stoveSprite = bw::Sprite::create(def_.stoveImage);
    step.stoveSprite->setPosition(step.at(def_.stovePosition));
    step.stoveSprite->setScale(scale);
    step.addChild(step.stoveSprite, def_.zOrder);

    step.flameSprite = bw::Sprite::create(def_.flameImage);
    const bw::Size stoveSize = step.stoveSprite->getContentSize();
    step.flameSprite->setPosition(stoveSize.width / 2, stoveSize.height / 2);
    step.stoveSprite->addChild(step.flameSprite, 1);
    step.flameSprite->setVisible(false);
    // Started once here and left running; lighting and putting out only change the flame's
    // visibility.
    runImageFlip(step.flameSprite, 0.1f, def_.flameFlickerImage, 0.2f, def_.flameImage);

    if (def_.addPan) {
        step.panSprite = bw::Sprite::create(def_.panImage);
        step.panSprite->setPosition(step.at(def_.panPosition));
        step.panSprite->setScale(scale);
        step.addChild(step.panSprite, def_.zOrder);
    }

    step.knobSprite = bw::Sprite::create(def_.knobImage);
    step.knobSprite->setPosition(step.at(def_.knobPosition));
    step.knobSprite->setScale(scale);
    step.addChild(step.knobSprite, def_.zOrder);
    step.knobSprite->setTag(def_.offTag);
    step.knobSprite->setOpacity(kFree);
}

std::function<void()> Stove::knobOnSwipe() {
    return [this] { runSwipeHint(step.hintHands[2], step.at(def_.swipeLeft), step.at(def_.swipeRight)); };
}

bool Stove::isOn() const { return step.flameSprite && step.flameSprite->isVisible(); }

bool Stove::isLocked() const { return !step.knobSprite || step.knobSprite->getOpacity() != kFree; }

void Stove::touchBegan() {
    bw::Sprite* knob = step.knobSprite;
    // A touch that does not begin on the free knob cannot slide it, even
    // when the end of an earlier touch never reached the step.
    if (def_.releaseDisarmsKnob) step.isKnobTouched = false;
    if (!knob || knob->getOpacity() != kFree || !knob->getBoundingBox().containsPoint(step.touchPoint)) return;
    step.isKnobTouched = true;
    TapSound();
    step.knobTouchStart = step.touchPoint;
    for (int hand : {2, 3}) {
        // Stopping the actions also cancels a swipe that freeKnob() has scheduled but not yet
        // shown, since its delay runs on the hand.
        step.hintHands[hand]->stopAllActions();
        step.hintHands[hand]->setVisible(false);
    }
}

void Stove::touchMoved() {
    if (!step.isKnobTouched || !step.knobSprite) return;
    const float dx = step.touchPoint.x - step.knobTouchStart.x;
    if (step.knobSprite->getTag() == def_.offTag) {
        // Measured from the grab point: with the default threshold and a grab at x 100, 102 is not
        // enough and 103 lights the stove.
        if (dx > def_.slideThreshold) switchOn();
        return;
    }
    bw::log("%f", step.knobSprite->getPositionX());
    if (dx < def_.slideThreshold) switchOff();
}

void Stove::touchEnded() {
    if (def_.releaseDisarmsKnob) step.isKnobTouched = false;
}

// A release that the touch guard holds back must not leave the knob armed
// for an unrelated later move.
void Stove::touchEndedUnguarded() { touchEnded(); }

void Stove::switchOn() {
    bw::Sprite* knob = step.knobSprite;
    knob->runAction(bw::MoveTo::create(def_.slideSeconds, bw::Vec2(def_.onDesignX * step.scaleX, knob->getPositionY())));
    // Without this the same drag would go on into the switch-off branch, because touchMoved()
    // checks the tag, now the on tag, but not the lock.
    step.isKnobTouched = false;
    knob->setTag(def_.onTag);
    knob->setOpacity(kLocked);
    step.flameSprite->setVisible(true);
    if (def_.onSwitchOn) {
        def_.onSwitchOn();
    } else if (IngredientQueue* queue = step.queue()) {
        queue->start();
    }
    bw::log("Done");
}

void Stove::switchOff() {
    bw::Sprite* knob = step.knobSprite;
    knob->runAction(bw::MoveTo::create(def_.slideSeconds, bw::Vec2(def_.offDesignX * step.scaleX, knob->getPositionY())));
    bw::log("Done");
    step.isKnobTouched = false;
    if (def_.onSwitchOff) {
        // Runs before the knob is locked and the flame hidden, so a callback still sees isOn() as
        // true, and a knob opacity it sets is overwritten below.
        def_.onSwitchOff();
    } else {
        stepEndAtPan();
    }
    knob->setOpacity(kLocked);
    if (def_.switchedOffTag != 0) knob->setTag(def_.switchedOffTag);
    step.flameSprite->setVisible(false);
}

void Stove::stepEndAtPan() {
    bw::Node* at = step.panSprite ? static_cast<bw::Node*>(step.panSprite) : step.stoveSprite;
    step.StepEnd(&step, at ? at->getPosition() : bw::Vec2());
}

void Stove::freeKnob() {
    if (!step.knobSprite) return;
    step.knobSprite->setOpacity(kFree);
    bw::Sprite* hand = step.hintHands[3];
    // Right to left, the reverse of knobOnSwipe(). The knob can be grabbed at once; only the hint
    // waits.
    const bw::Vec2 a = step.at(def_.swipeRight);
    const bw::Vec2 b = step.at(def_.swipeLeft);
    after(hand, def_.knobOffSwipeDelay, [hand, a, b] { runSwipeHint(hand, a, b); });
}

void Stove::startSizzle() {
    if (!step.knobSprite) return;
    // The wait comes first, so the first sound is due 3.13 s after the call.
    auto* sizzle = bw::Repeat::create(
        bw::Sequence::create(bw::DelayTime::create(kSizzleSeconds), call([this] { step.playOwnOnce("fry_donut.mp3"); }),
                             nullptr),
        0xffffffffu);
    sizzle->setTag(kSizzleTag);
    step.knobSprite->runAction(sizzle);
}

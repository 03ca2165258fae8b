/*
 * Leads a dish through baking as a chain of touches: swipe it up into the oven, close the door,
 * turn the knob, wait, turn the knob back, open the door. The dish sprite's opacity holds the
 * current state, and each handler acts only in the state it expects, so touches out of turn do
 * nothing. Where an animation has to finish first, a waiting state is set at the touch and the
 * animation's callback sets the next one. build has to run before the hint or the touches are
 * used.
 */
#include "recipes/mechanics/oven.h"

#include "common/sound_helpers.h"
#include "engine/actions/fade.h"
#include "engine/actions/move.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/spawn.h"
#include "engine/base/log.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/timeline.h"

namespace {

// Takes a position already converted by step.at. The shared scaleMin is also the size the dish
// returns to after baking.
bw::Sprite* addOvenPart(CookingStep& step, const std::string& image, const bw::Vec2& at, int z) {
    auto* sprite = bw::Sprite::create(image);
    sprite->setPosition(at);
    sprite->setScale(step.scaleMin);
    step.addChild(sprite, z);
    return sprite;
}

}  // namespace

Oven::Oven(CookingStep& step, OvenDef def) : StepMechanic(step), def_(std::move(def)) {}

void Oven::build() {
    step.ovenSprite = addOvenPart(step, def_.ovenImage, step.at(def_.ovenPosition), 0);
    step.ovenKnobSprite = addOvenPart(step, def_.knobImage, step.at(def_.knobPosition), 0);
    step.ovenKnobSprite->setRotation(0);
    step.ovenDoorSprite = addOvenPart(step, def_.doorClosedImage, step.at(def_.doorPosition), 0);
    // The door starts open because the dish goes in before the door is first used.
    step.ovenDoorSprite->setTexture(def_.doorOpenImage);
    step.dishSprite = addOvenPart(step, def_.dishImage, step.at(def_.dishHome), def_.dishZ);
    step.dishSprite->setOpacity(kOnTable);
    step.dishBakedSprite = bw::Sprite::create(def_.bakedImage);
    // A child's position is in its parent's unscaled units, so half the content size centres it: a
    // 300 x 200 dish gives (150, 100). The dish's scale and slides then carry the baked picture
    // along.
    const bw::Size dishSize = step.dishSprite->getContentSize();
    step.dishBakedSprite->setPosition(dishSize.width / 2, dishSize.height / 2);
    step.dishSprite->addChild(step.dishBakedSprite, 0);
    step.dishBakedSprite->setOpacity(0);
    step.addTapHintHandAt(def_.handPosition);
}

// Returns the hint for the step to run later, so this object must still exist then. The hand
// repeats until touchMoved stops it at the swipe.
std::function<void()> Oven::firstHint() {
    return [this] {
        playEffectOnce(def_.voice);
        runSwipeHint(step.hintHands[2], step.at(def_.swipeStart), step.at(def_.swipeEnd));
    };
}

// Because the opacity is the state, fading the dish from elsewhere would change the phase. Before
// build there is no dish and the answer is kOnTable.
Oven::State Oven::state() const {
    return step.dishSprite ? static_cast<State>(step.dishSprite->getOpacity()) : kOnTable;
}

void Oven::touchBegan() {
    bw::Sprite* dish = step.dishSprite;
    if (!dish) return;
    const bw::Vec2 p = step.touchPoint;
    const bw::Vec2 parked(CookingStep::kParkedHandXY, CookingStep::kParkedHandXY);

    // This only arms the swipe and notes where it began; the dish stays put until touchMoved sees
    // enough travel.
    if (dish->getBoundingBox().containsPoint(p) && state() == kOnTable) {
        step.dishTouchStart = p;
        step.isDishTouched = true;
    }

    // The knob test below runs in the same touch and reads the state set here, so the door and
    // knob boxes must stay apart for one touch to do one step.
    if (step.ovenDoorSprite->getBoundingBox().containsPoint(p)) {
        if (state() == kInOven) {
            TapSound();
            step.TapHintWork(false, parked);
            step.TapHintWork(true, step.at(def_.knobHint));
            step.ovenDoorSprite->setLocalZOrder(def_.doorClosedZ);
            step.ovenDoorSprite->setTexture(def_.doorClosedImage);
            dish->setOpacity(kDoorClosed);
        } else if (state() == kKnobOff) {
            TapSound();
            step.TapHintWork(false, parked);
            step.ovenDoorSprite->setTexture(def_.doorOpenImage);
            // Set before the slide starts, so another touch on the door can't start a second one.
            dish->setOpacity(kDone);
            bw::Sprite* door = step.ovenDoorSprite;
            dish->runAction(bw::Sequence::create(
                bw::DelayTime::create(def_.waitBeforeOut), call([door, this] { door->setLocalZOrder(def_.doorOpenedZ); }),
                bw::Spawn::create(bw::MoveTo::create(def_.slideSeconds, step.at(def_.dishHome)),
                                  bw::ScaleTo::create(def_.slideSeconds, step.scaleMin), nullptr),
                call([this] {
                    // A step's onDone replaces the whole default ending, the next button and the
                    // praise included.
                    if (def_.onDone) {
                        def_.onDone();
                        return;
                    }
                    step.nextButton->setVisible(true);
                    step.nextButton->setEnabled(true);
                    step.DelayParticle(1, &step, step.at(def_.praisePoint));
                }),
                nullptr));
        }
    }

    if (!step.ovenKnobSprite->getBoundingBox().containsPoint(p)) return;
    if (state() == kDoorClosed) {
        TapSound();
        step.TapHintWork(false, parked);
        step.ovenKnobSprite->runAction(bw::RotateTo::create(def_.knobSeconds, 90));
        // While kBaking lasts, the knob matches neither branch, so the bake can't be restarted or
        // cut short. The baked picture fades in over the raw one, and its end opens the next step.
        dish->setOpacity(kBaking);
        step.dishBakedSprite->runAction(bw::Sequence::create(bw::FadeTo::create(def_.bakeSeconds, 255),
                                                             call([this, dish] {
                                                                 dish->setOpacity(kBaked);
                                                                 step.TapHintWork(true, step.at(def_.knobHint));
                                                             }),
                                                             nullptr));
    } else if (state() == kBaked) {
        TapSound();
        step.TapHintWork(false, parked);
        // The door accepts a touch only once the knob is fully back, when the callback sets
        // kKnobOff.
        dish->setOpacity(kKnobTurningOff);
        step.ovenKnobSprite->runAction(bw::Sequence::create(bw::RotateTo::create(def_.knobSeconds, 0),
                                                            call([this, dish] {
                                                                dish->setOpacity(kKnobOff);
                                                                step.TapHintWork(true, step.at(def_.doorHintClosed));
                                                            }),
                                                            nullptr));
    }
}

void Oven::touchMoved() {
    // Only upward travel counts, and it must exceed the threshold: with 50 and a start at y 200,
    // 250 does nothing and 251 sends the dish in.
    if (!step.isDishTouched || step.touchPoint.y - step.dishTouchStart.y <= def_.swipeThreshold) return;
    // Cleared first, or the next move event of the same swipe would start another slide.
    step.isDishTouched = false;
    step.hintHands[2]->stopAllActions();
    step.hintHands[2]->setVisible(false);
    bw::Sprite* dish = step.dishSprite;
    dish->setOpacity(kInOven);
    dish->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::MoveTo::create(def_.slideSeconds, step.at(def_.inOven)),
                          bw::ScaleTo::create(def_.slideSeconds, def_.inOvenScale * step.scaleMin), nullptr),
        call([this] { step.TapHintWork(true, step.at(def_.doorHintOpen)); }), nullptr));
}

void Oven::touchEnded() {
    // When the swipe stays armed, its old start point stays too: a later touch that moves, even
    // off the dish, is measured from there.
    if (def_.releaseDisarms) step.isDishTouched = false;
}

/*
 * Handles dragging the cut egg onto the plate and ends the step. The egg's opacity carries the
 * state between the touch methods: 255 means it can be taken, 254 that it is on its way to the
 * plate, and 0 that the pieces have replaced it. A release before the plate is reached sends it
 * home and leaves it at 255, ready for another try.
 */
#include "recipes/honey_chilli_egg/egg_plating.h"

#include "common/sound_helpers.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/timeline.h"

EggPlating::EggPlating(CookingStep& step, EggPlatingDef def) : StepMechanic(step), def_(std::move(def)) {
    activeSubStep = def_.subStep;
}

void EggPlating::swipeHint(CookingStep& step) { runSwipeHint(step.hintHands[2], step.S(397, 359), step.S(623, 707)); }

void EggPlating::touchBegan() {
    bw::Sprite* egg = def_.egg;
    if (!egg || egg->getOpacity() != 255 || egg->getNumberOfRunningActions() > 0 ||
        !egg->getBoundingBox().containsPoint(step.touchPoint)) {
        return;
    }
    step.isDragging = true;
    holding_ = true;
    TapSound();
    step.hintHands[2]->setVisible(false);
    egg->setTexture(def_.heldImage);
    // Read before the egg moves under the finger. As a take needs the egg at rest, this is its
    // resting place and not a point in mid-jump.
    step.itemHome = egg->getPosition();
    egg->setPosition(step.touchPoint);
    egg->setLocalZOrder(def_.heldZOrder);
    step.hintHands[2]->stopAllActions();
}

void EggPlating::touchMoved() {
    if (!holding_ || !step.isDragging) return;
    bw::Sprite* egg = def_.egg;
    egg->setPosition(step.touchPoint);
    if (egg->getOpacity() == 255 && egg->getBoundingBox().intersectsRect(def_.plate->getBoundingBox())) onPlate();
}

void EggPlating::onPlate() {
    bw::Sprite* egg = def_.egg;
    // Looks the same as 255 but stops a second take and the delayed hint in touchEnded.
    egg->setOpacity(254);
    step.isDragging = false;
    holding_ = false;
    CookingStep& s = step;
    // The callbacks run 0.5 s and 0.9 s later with the default times, so they hold their own copy
    // of the definition.
    const EggPlatingDef def = def_;
    egg->runAction(bw::Sequence::create(bw::MoveTo::create(def.toPlateSeconds, def.plate->getPosition()),
                                        call([&s, def] {
                                            def.egg->setOpacity(0);
                                            for (bw::Sprite* piece : def.pieces) piece->setOpacity(255);
                                            after(&s, def.stepEndDelay,
                                                  [&s, def] { s.StepEnd(&s, def.plate->getPosition()); });
                                        }),
                                        nullptr));
}

void EggPlating::touchEnded() {
    if (!holding_ || !step.isDragging) return;
    step.isDragging = false;
    holding_ = false;
    bw::Sprite* egg = def_.egg;
    CookingStep& s = step;
    after(step.hintHands[2], def_.rehintDelay, [&s, egg] {
        // Skips the hint if the egg has meanwhile been taken again and reached the plate.
        if (egg->getOpacity() == 255) swipeHint(s);
    });
    egg->runAction(bw::Sequence::create(bw::JumpTo::create(0.5f, step.itemHome, 150, 1), setImage(egg, def_.restImage),
                                        bw::DelayTime::create(0.2f), nullptr));
}

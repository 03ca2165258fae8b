/*
 * Moves food from a bowl to a vessel one spoonful at a time. A press on the resting spoon loads
 * it, moves carry it, and meeting the drop zone starts a timeline that travels, tilts and ends in
 * tipped(), which shows the spoonful's layer and sends the spoon home. A release before the zone
 * sends it home still loaded. step.isDragging separates these phases, step.itemHome keeps the
 * place of the grab, and the spoon's tag holds the count of spoonfuls dropped.
 */
#include "recipes/mechanics/spoon_transfer.h"

#include <algorithm>

#include "common/sound_helpers.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/rotate.h"
#include "engine/actions/spawn.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/timeline.h"

// A preset in which the spoon turns while it travels. tiltSeconds then becomes the 0.5 s pause at
// the vessel in which the content slides off. The caller still has to set the sprites, points and
// spoonfuls.
SpoonTransferDef tiltOnApproachSpoonDef() {
    SpoonTransferDef def;
    def.clickAtGrab = true;
    def.toFingerAtGrab = true;
    def.loadScale = 0.2f;
    def.tiltOnApproach = true;
    def.tiltSeconds = 0.5f;
    def.sound.clear();
    def.returnStopsSounds = true;
    def.releaseStopsSounds = true;
    def.returnedZOrder = 5;
    def.returnWait = 0.2f;
    return def;
}

SpoonTransfer::SpoonTransfer(CookingStep& step, SpoonTransferDef def) : StepMechanic(step), def_(std::move(def)) {
    activeSubStep = def_.subStep;
    // No spoonful dropped yet.
    if (def_.spoon) def_.spoon->setTag(0);
}

// The tag counts in units of kPortionTagStep, and the whole-number division drops any smaller
// remainder.
int SpoonTransfer::spoonfulsDropped() const {
    return def_.spoon ? def_.spoon->getTag() / CookingStep::kPortionTagStep : 0;
}

void SpoonTransfer::touchBegan() {
    bw::Sprite* spoon = def_.spoon;
    // A spoon still jumping home is not taken: its home would be a point in
    // mid-air.
    if (!spoon || spoon->getNumberOfRunningActions() > 0 || !spoon->getBoundingBox().containsPoint(step.touchPoint)) {
        return;
    }
    if (def_.clickAtGrab) TapSound();
    // Saved before the spoon may snap to the finger below; afterwards it would record the touch
    // point as home.
    step.itemHome = spoon->getPosition();
    if (def_.heldZOrder != 0) spoon->setLocalZOrder(def_.heldZOrder);
    if (def_.toFingerAtGrab) spoon->setPosition(step.touchPoint);
    step.isDragging = true;
    // Only an empty spoon takes from the bowl. After an early release the content is still
    // visible, so grabbing again doesn't shrink the bowl twice. With a loadScale of 0.2, a bowl at
    // scale 1 goes to 0.8, then 0.6 at the next real load. The check must come before the content
    // is shown below.
    if (def_.spoonContent && !def_.spoonContent->isVisible() && def_.bowlContent) {
        bw::Node* bowl = def_.bowlContent;
        bowl->setScale(bowl->getScale() - def_.loadScale);
        bowl->setPositionY(bowl->getPositionY() - def_.loadSink);
    }
    step.pointAtPoint(step.at(def_.vesselHint), def_.vesselHintRotation);
    if (def_.spoonContent) def_.spoonContent->setVisible(true);
}

void SpoonTransfer::touchMoved() {
    // drop() clears isDragging, so further moves of the same touch can't drop the spoonful again.
    if (step.isDragging && step.carry(def_.spoon, def_.dropZone)) drop();
}

void SpoonTransfer::drop() {
    bw::Sprite* spoon = def_.spoon;
    const int spoonful = CookingStep::takePortion(spoon, static_cast<int>(def_.spoonfuls.size()));

    // Input stays off for the whole timeline; tipped() turns it back on between spoonfuls.
    step.TouchStatus(false);
    step.isDragging = false;
    step.hintHands[1]->setVisible(false);
    if (def_.spoonfuls.empty()) return;

    bw::Sprite* content = def_.spoonContent;
    const bw::Vec2 slide = def_.contentSlideTo;
    const float tiltSeconds = def_.tiltSeconds;
    const SpoonfulDef& values = def_.spoonfuls[static_cast<std::size_t>(spoonful)];
    const bw::Vec2 dropPoint = step.at(values.dropPoint);
    std::function<void()> arrived;
    if (def_.onArrival) arrived = [onArrival = def_.onArrival, spoonful] { onArrival(spoonful); };
    bw::FiniteTimeAction* approach = bw::MoveTo::create(def_.toDropSeconds, dropPoint);
    bw::FiniteTimeAction* tilt = bw::RotateTo::create(tiltSeconds, def_.tilt);
    // The turn is moved into the travel, and a wait of equal length takes its old place, so the
    // content's slide still has tiltSeconds to finish before tipped() runs.
    if (def_.tiltOnApproach) {
        approach = bw::Spawn::create(approach, bw::RotateTo::create(def_.toDropSeconds, def_.tilt), nullptr);
        tilt = bw::DelayTime::create(tiltSeconds);
    }
    spoon->runAction(bw::Sequence::create(approach, call([content, slide, tiltSeconds, arrived] {
                                              if (content) content->runAction(bw::MoveTo::create(tiltSeconds, slide));
                                              if (arrived) arrived();
                                          }),
                                          tilt, call([this, spoonful] { tipped(spoonful); }), nullptr));
}

// Shared by a finished drop and an early release. The wait after the jump is a running action too,
// so touchBegan refuses the spoon until both are over.
void SpoonTransfer::returnSpoon(bool stopSounds) {
    bw::Sprite* spoon = def_.spoon;
    if (stopSounds) step.DelaySound(99);
    if (def_.returnedZOrder != 0) spoon->setLocalZOrder(def_.returnedZOrder);
    spoon->setRotation(0);
    const bw::Vec2 home = def_.home ? step.at(*def_.home) : step.itemHome;
    spoon->runAction(bw::Sequence::create(bw::JumpTo::create(def_.jumpSeconds, home, def_.jumpHeight, 1),
                                          bw::DelayTime::create(def_.returnWait), nullptr));
}

void SpoonTransfer::tipped(int spoonful) {
    const SpoonfulDef& values = def_.spoonfuls[static_cast<std::size_t>(spoonful)];
    // Spoonfuls count from 0: of three, index 2 is the last, as 2 + 1 == 3.
    const bool isLast = spoonful + 1 == static_cast<int>(def_.spoonfuls.size());
    if (def_.spoonContent) {
        // A slide still running would pull the content away from contentHome after the reset.
        def_.spoonContent->stopAllActions();
        def_.spoonContent->setVisible(false);
        def_.spoonContent->setPosition(def_.contentHome);
    }
    if (values.layer) values.layer->setVisible(true);
    if (!def_.sound.empty()) playVocla(def_.sound);
    returnSpoon(def_.returnStopsSounds);

    // A spoonful's own continuation replaces everything below, including turning input back on and
    // the final hand-over.
    if (values.after) {
        values.after();
    } else if (!isLast) {
        after(&step, def_.hintDelay, [this] { step.pointAtPoint(step.at(def_.spoonHint)); });
        after(&step, def_.inputDelay, [this] { step.TouchStatus(true); });
    } else {
        // After the last spoonful input is not turned on here; what follows is left to handOver.
        if (def_.vessel) step.DelayParticle(1, &step, def_.vessel->getPosition());
        if (def_.handOver) after(&step, def_.lastHandOverDelay, def_.handOver);
    }
}

void SpoonTransfer::touchEnded() {
    // Lifting the finger after a drop ends here, since drop() has cleared isDragging; otherwise it
    // would send the spoon home in the middle of its tilt.
    if (!step.isDragging || !def_.spoon) return;
    step.isDragging = false;
    if (def_.releaseTouchOff) step.TouchOff(0);
    if (def_.releaseTouchOff || def_.releaseHidesHint) step.hintHands[1]->setVisible(false);
    after(&step, def_.hintDelay, [this] { step.pointAtPoint(step.at(def_.spoonHint)); });
    returnSpoon(def_.releaseStopsSounds);
}

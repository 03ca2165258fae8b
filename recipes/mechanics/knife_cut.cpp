/*
 * Carries a knife sprite with the finger and, once its box meets the cut zone, plays the chop and
 * then the cut's result. The path is touchBegan, touchMoved, hit, then cutDone by timer, which
 * sends the knife home and runs the row's done callback. The knife's tag selects the row and its
 * opacity is the lock, so the step can steer both from outside. hit turns input off and no code
 * here turns it on again, which leaves that to the step's callbacks. build has to come before
 * bringIn.
 */
#include "recipes/mechanics/knife_cut.h"

#include "common/motion_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/timeline.h"

namespace {
// Opacity doubles as a lock flag: one level below full can't be seen on screen, but the grab can
// test for it.
constexpr std::uint8_t kFree = 255;
constexpr std::uint8_t kLocked = 254;
constexpr int kTagStep = 10;
constexpr int kRight = 2;
}  // namespace

KnifeCut::KnifeCut(CookingStep& step, KnifeCutDef def) : StepMechanic(step), def_(std::move(def)) {
    activeSubStep = def_.phase;
}

void KnifeCut::build() {
    auto* knife = bw::Sprite::create(def_.image);
    knife->setAnchorPoint(def_.anchor);
    knife->setPosition(step.at(def_.rest));
    knife->setScale(step.scaleMin);
    knife->setTag(def_.firstTag);
    step.addChild(knife, def_.zOrder);
    CommonExitEffect(knife, kRight);
    step.knifeSprite = knife;
}

void KnifeCut::bringIn() { CommonEntryEffect(step.knifeSprite, kRight); }

// A tag without a row gives nullptr: the knife can still be carried but no longer cuts. With rows
// 10, 20 and 30 and the tag advanced at each hit, this is the case from tag 40 on.
const KnifeCutRow* KnifeCut::currentRow() const {
    if (!step.knifeSprite) return nullptr;
    for (const KnifeCutRow& row : def_.cuts) {
        if (row.tag == step.knifeSprite->getTag()) return &row;
    }
    return nullptr;
}

// A guide's visibility arms the cut: the grab shows it and the hit hides it, so a knife still held
// afterwards finds no zone. On false, zone is left unwritten.
bool KnifeCut::currentZone(bw::Rect& zone) const {
    if (def_.guide) {
        if (!def_.guide->isVisible()) return false;
        zone = def_.guide->getBoundingBox();
        return true;
    }
    const KnifeCutRow* row = currentRow();
    if (!row) return false;
    zone = step.at(row->zone);
    return true;
}

void KnifeCut::touchBegan() {
    bw::Sprite* knife = step.knifeSprite;
    if (!knife) return;
    // A hold kept through a cut outlives the touch that cut (its release
    // came while input was off): the next touch that moves carries the
    // knife from wherever it is.
    if (!knife->getBoundingBox().containsPoint(step.touchPoint)) return;
    if (def_.grabNeedsOpacity && knife->getOpacity() != kFree) return;
    // Only at rest: a knife taken while it jumps home would record a point
    // in mid-air as its home.
    if (knife->getNumberOfRunningActions() > 0) return;

    step.isDragging = true;
    holding_ = true;
    heldThroughCut_ = false;
    TapSound();
    // Recorded before the snap below; afterwards it would be the finger's position, and the knife
    // would jump back there.
    step.itemHome = knife->getPosition();
    if (def_.snapAtGrab) knife->setPosition(step.touchPoint);
    step.hintHands[1]->setVisible(false);
    const KnifeCutRow* row = currentRow();
    if (def_.guide) {
        if (row) {
            def_.guide->setPosition(step.at(row->guidePosition));
            def_.guide->setVisible(true);
        }
    } else if (row && row->pointer) {
        step.pointAtPoint(step.at(*row->pointer), 180);
    }
    if (def_.onGrab) def_.onGrab();
}

void KnifeCut::touchMoved() {
    if (!holdsKnife()) return;
    bw::Sprite* knife = step.knifeSprite;
    // The finger that cut takes the knife over from its return.
    if (heldThroughCut_) knife->stopAllActions();
    knife->setPosition(step.touchPoint);
    bw::Rect zone;
    if (!currentZone(zone) || !knife->getBoundingBox().intersectsRect(zone)) return;
    if (const KnifeCutRow* row = currentRow()) hit(*row);
}

void KnifeCut::hit(const KnifeCutRow& row) {
    bw::Sprite* knife = step.knifeSprite;
    step.hintHands[1]->setVisible(false);
    step.TouchStatus(false);
    if (def_.keepHoldAtHit) {
        heldThroughCut_ = true;
    } else {
        step.isDragging = false;
        holding_ = false;
    }
    if (def_.lockAtEveryHit) knife->setOpacity(kLocked);
    if (def_.guide) def_.guide->setVisible(false);
    // The index is kept because the tag may advance on the next line, after which currentRow would
    // find the following cut. The subtraction needs row to be an element of def_.cuts.
    const std::size_t rowIndex = static_cast<std::size_t>(&row - def_.cuts.data());
    if (def_.advanceTagAtHit) knife->setTag(knife->getTag() + kTagStep);
    ++cutsMade_;

    const bw::Vec2 above = step.at(row.above);
    // Only the height needs scaling here, as above is already converted: -80 at a scaleY of 1.5
    // ends the chop at -120.
    const bw::Vec2 chopEnd(above.x, def_.chopEndY * step.scaleY);
    const bool soundInChop = def_.sound == KnifeCutDef::Sound::kInChop;
    const std::string sound = def_.cutSound;
    knife->runAction(bw::Sequence::create(bw::MoveTo::create(def_.toAboveSeconds, above),
                                          bw::DelayTime::create(def_.pauseSeconds), call([soundInChop, sound] {
                                              if (soundInChop) playVocla(sound);
                                          }),
                                          bw::MoveTo::create(def_.chopSeconds, chopEnd), nullptr));
    // The default chop lasts 0.3 + 0.2 + 0.5 = 1.0 s, so 1.1 s lets it finish first. A shorter
    // doneDelay would start the jump home while the chop still moves the knife.
    after(&step, def_.doneDelay, [this, rowIndex] { cutDone(def_.cuts[rowIndex]); });
}

// done runs when the jump home has started, not when it has landed. Input given back there at once
// still can't grab the knife until its actions end.
void KnifeCut::cutDone(const KnifeCutRow& row) {
    if (row.item) {
        if (!row.image.empty()) row.item->setTexture(row.image);
        if (row.shiftX != 0) row.item->setPositionX(row.item->getPositionX() + row.shiftX);
    }
    if (def_.sound == KnifeCutDef::Sound::kInCutDone) playVocla(def_.cutSound);
    returnKnife();
    if (row.done) row.done();
}

void KnifeCut::touchEnded() {
    if (!holdsKnife()) return;
    step.isDragging = false;
    holding_ = false;
    heldThroughCut_ = false;
    returnKnife();
    if (def_.onRelease) def_.onRelease();
}

// The closing delay keeps an action running after the landing, and touchBegan refuses a knife with
// running actions: by default it can't be grabbed for 0.5 + 0.2 = 0.7 s.
void KnifeCut::returnKnife() {
    bw::Sprite* knife = step.knifeSprite;
    if (!knife) return;
    knife->setRotation(0);
    knife->runAction(bw::Sequence::create(bw::JumpTo::create(def_.jumpSeconds, step.itemHome, def_.jumpHeight, 1),
                                          bw::DelayTime::create(def_.restAfterJump), nullptr));
    if (def_.afterReturn) def_.afterReturn();
}

/*
 * Turns drags of the spatula into a loop of lifting a piece from the pan and unloading it on the
 * plate, until kPieces pieces have been moved. holding_ says that this mechanic owns the current
 * touch, while isSpatulaLoaded and liftCount live in the scene and outlast it. A move event lifts
 * while the spatula is empty and unloads once it is loaded; unload() then runs an animation that
 * ends in liftDone(), which gives input back or finishes the step.
 */
#include "recipes/honey_chilli_egg/spatula_lift.h"

#include "common/motion_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr int kTop = 4;
constexpr int kReturnedZOrder = 5;
}  // namespace

SpatulaLift::SpatulaLift(CookingStep& step, Level3_1& scene, SpatulaLiftDef def) : StepMechanic(step), scene_(scene), def_(def) {}

bw::Rect SpatulaLift::blade() const {
    // With the default numbers, a box whose right edge is at 300 and bottom at 100 gives a square
    // from (260, 160) to (310, 210), so the blade reaches 10 past the box.
    const bw::Rect box = scene_.items[Level3_1::kSpatula]->getBoundingBox();
    return {box.getMaxX() - def_.bladeIn, box.getMinY() + def_.bladeUp, def_.bladeSide, def_.bladeSide};
}

bw::Rect SpatulaLift::unloadZone() const {
    const bw::Vec2 at = scene_.plateSprite->getPosition();
    return {at.x, at.y, def_.plateSide * scene_.scaleX, def_.plateSide * scene_.scaleY};
}

void SpatulaLift::touchBegan() {
    // A refused take leaves holding_ false, so the moves and the release of that touch are
    // ignored.
    if (!scene_.takeItem(Level3_1::kSpatula)) return;
    holding_ = true;
    // The spatula can be picked up already loaded, because letting it go in touchEnded() does not
    // clear isSpatulaLoaded.
    if (scene_.isSpatulaLoaded) {
        scene_.pointAt(scene_.plateSprite);
    } else {
        scene_.pointAtPoint(scene_.at(def_.emptyPointer));
    }
}

void SpatulaLift::touchMoved() {
    if (!holding_ || !scene_.isDragging) return;
    bw::Sprite* spatula = scene_.items[Level3_1::kSpatula];
    spatula->setPosition(scene_.touchPoint);
    if (!scene_.isSpatulaLoaded) {
        const bw::Rect edge = blade();
        for (int n = 1; n <= Level3_1::kPieces; ++n) {
            bw::Sprite* place = scene_.panPieces[n];
            const bw::Rect square(place->getPosition().x, place->getPosition().y, def_.placeSide, def_.placeSide);
            if (place->isVisible() && square.intersectsRect(edge)) {
                lift(n);
                break;
            }
        }
    }
    // Tested again after the loop, since lift() may just have set the flag in this same event.
    if (scene_.isSpatulaLoaded && spatula->getBoundingBox().intersectsRect(unloadZone())) unload();
}

void SpatulaLift::lift(int place) {
    scene_.hintHands[1]->setVisible(false);
    scene_.pointAt(scene_.plateSprite);
    scene_.panPieces[place]->setVisible(false);
    scene_.isSpatulaLoaded = true;
    scene_.spatulaContent->setScale(1);
    scene_.spatulaContent->setVisible(true);
    scene_.spatulaContent->setPosition(def_.contentAt);
}

void SpatulaLift::unload() {
    Level3_1& s = scene_;
    // All three flags fall before the animation starts, so further moves and the finger's release
    // cannot unload twice or start a second jump home.
    s.isSpatulaLoaded = false;
    s.isDragging = false;
    holding_ = false;
    // Counted up first, so the first piece uses index 1 of liftPoints and eggPieces. The callback
    // keeps its own copy of n.
    const int n = ++s.liftCount;
    s.TouchStatus(false);
    s.hintHands[1]->setVisible(false);
    s.items[Level3_1::kSpatula]->runAction(bw::Sequence::create(
        bw::MoveTo::create(0.2f, s.liftPoints[n]), bw::MoveBy::create(0.3f, def_.tipBy), call([&s, n] {
            s.spatulaContent->setScale(0);
            playVocla("Tick.mp3");
            s.eggPieces[n]->setVisible(true);
        }),
        bw::JumpTo::create(0.5f, s.at(def_.home), 150, 1), call([this] { liftDone(); }), nullptr));
}

void SpatulaLift::liftDone() {
    Level3_1& s = scene_;
    if (s.liftCount >= Level3_1::kPieces) {
        CommonExitWithEffect(s.items[Level3_1::kSpatula], kTop);
        after(&s, 0.08f, [&s] { s.TouchStatus(true); });
        if (s.stove()) s.stove()->freeKnob();
        return;
    }
    const bw::Vec2 hint = s.at(def_.restPointer);
    after(&s, 0.6f, [&s, hint] {
        s.TouchStatus(true);
        s.pointAtPoint(hint);
    });
}

void SpatulaLift::touchEnded() {
    if (!holding_ || !scene_.isDragging) return;
    Level3_1& s = scene_;
    s.letGo();
    holding_ = false;
    const bw::Vec2 hint = s.at(def_.restPointer);
    after(&s, 0.8f, [&s, hint] { s.pointAtPoint(hint); });
    bw::Sprite* spatula = s.items[Level3_1::kSpatula];
    spatula->setLocalZOrder(kReturnedZOrder);
    spatula->runAction(bw::Sequence::create(bw::JumpTo::create(0.5f, s.itemHome, 150, 1), bw::DelayTime::create(0.2f),
                                            nullptr));
}

/*
 * Takes egg pieces one at a time from the plate through the batter into the pan. One carried
 * sprite stands in for each piece in turn, and the scene's isDipped flag tells which half of the
 * trip a touch belongs to: dip sets it and landed clears it. Input is switched off when a piece
 * reaches the bowl or the pan and comes back through delayed calls. The tag of panPieces[1] counts
 * the pan places, and once the last is filled, afterFourth ends the plate picks and brings in the
 * spatula.
 */
#include "recipes/honey_chilli_egg/batter_dip.h"

#include "common/motion_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/fade.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr int kRight = 2;
constexpr int kTop = 4;
constexpr int kDippingZOrder = 5;  // behind the bowl's front (8)
constexpr int kHeldZOrder = 15;
}  // namespace

BatterDip::BatterDip(CookingStep& step, Level3_1& scene, BatterDipDef def) : StepMechanic(step), scene_(scene), def_(def) {}

// Opacity works as a flag here: afterFourth lowers it to 254, which looks the same but ends the
// plate picks. The running action test refuses a new pick while the piece is still jumping back.
bool BatterDip::platePickOpen() const {
    const bw::Sprite* piece = scene_.items[Level3_1::kPiece];
    return piece->getOpacity() == 255 && piece->getNumberOfRunningActions() == 0 && !scene_.isDipped;
}

void BatterDip::touchBegan() {
    if (platePickOpen()) {
        pickFromPlate();
        return;
    }
    // The dipped piece in the bowl, taken as an item.
    if (!scene_.isDipped || !scene_.takeItem(Level3_1::kPiece)) return;
    holding_ = true;
    scene_.pointAtPoint(scene_.at(def_.heldPointer));
}

bool BatterDip::pickFromPlate() {
    bw::Sprite* plate = scene_.plateSprite;
    // The pieces' boxes are in the plate's coordinates, so the touch is converted to them before
    // the test. Where boxes overlap, the lowest visible number wins.
    const bw::Vec2 local = plate->convertToNodeSpace(scene_.touchPoint);
    for (int n = 1; n <= Level3_1::kPieces; ++n) {
        bw::Sprite* onPlate = scene_.eggPieces[n];
        if (!onPlate->isVisible() || !onPlate->getBoundingBox().containsPoint(local)) continue;
        scene_.pickedPiece = n;
        // The carried piece moves in the scene's coordinates, so the plate place is converted
        // through world space; touchEnded jumps back to this point.
        scene_.itemHome = scene_.convertToNodeSpace(plate->convertToWorldSpace(onPlate->getPosition()));
        onPlate->setVisible(false);
        bw::Sprite* piece = scene_.items[Level3_1::kPiece];
        piece->setPosition(scene_.touchPoint);
        piece->setVisible(true);
        scene_.isDragging = true;
        holding_ = true;
        scene_.itemIndex = Level3_1::kPiece;
        scene_.hintHands[1]->setVisible(false);
        scene_.pointAt(scene_.batterBowl);
        return true;
    }
    return false;
}

void BatterDip::touchMoved() {
    if (!holding_ || !scene_.isDragging) return;
    // An undipped piece reacts only to the bowl's zone and a dipped one only to the pan's, so a
    // piece can't reach the pan without batter.
    if (!scene_.isDipped) {
        if (scene_.carry(scene_.items[Level3_1::kPiece], def_.dipZone)) dip();
    } else if (scene_.carry(scene_.items[Level3_1::kPiece], def_.fryZone)) {
        intoPan();
    }
}

void BatterDip::dip() {
    Level3_1& s = scene_;
    s.TouchStatus(false);
    s.isDragging = false;
    holding_ = false;
    s.hintHands[1]->setVisible(false);
    bw::Sprite* piece = s.items[Level3_1::kPiece];
    const bw::Vec2 rest = s.at(def_.dipPoint);
    // Both ends keep the rest point's x, so the bobbing is vertical: with the defaults the table y
    // goes from 412 to 380, 442, 380, 442 and back to 412.
    const bw::Vec2 down(rest.x, s.T(0, def_.dipDown).y);
    const bw::Vec2 up(rest.x, s.T(0, def_.dipUp).y);
    // The second move to the rest point covers no distance and simply holds the piece for 0.5 s
    // while the coat, started at 0.7 s, fades in until 1.7 s.
    piece->runAction(bw::Sequence::create(
        bw::MoveTo::create(0.5f, rest), bw::DelayTime::create(0.2f), call([&s, piece] {
            piece->setLocalZOrder(kDippingZOrder);
            s.batterCoat->runAction(bw::FadeTo::create(1.0f, 255));
        }),
        bw::MoveTo::create(0.5f, rest), bw::MoveTo::create(0.2f, down), bw::MoveTo::create(0.2f, up),
        bw::MoveTo::create(0.2f, down), bw::MoveTo::create(0.2f, up), bw::MoveTo::create(0.2f, rest),
        bw::DelayTime::create(0.2f), call([&s, piece] {
            piece->setLocalZOrder(kHeldZOrder);
            // Set only when the bobbing is over; from here touchBegan takes the piece out of the
            // bowl instead of picking from the plate.
            s.isDipped = true;
            after(&s, 0.1f, [&s] { s.TouchStatus(true); });
            s.pointAt(s.batterBowl);
        }),
        nullptr));
}

void BatterDip::intoPan() {
    Level3_1& s = scene_;
    s.isDragging = false;
    holding_ = false;
    s.TouchStatus(false);
    s.hintHands[1]->setVisible(false);
    // The tag of panPieces[1] holds the number of the next pan place, whichever place that is;
    // landed moves it on by one.
    const int place = s.panPieces[1]->getTag();
    if (place < 1 || place > Level3_1::kPieces) return;
    s.items[Level3_1::kPiece]->runAction(bw::Sequence::create(
        bw::MoveTo::create(0.5f, s.panPieces[place]->getPosition()), call([this, place] { landed(place); }), nullptr));
}

// Swaps the carried piece for the one waiting in the pan and resets the carried one for the next
// trip: hidden, without its coat and, 0.2 s later, undipped. Touches return 0.1 s after that.
void BatterDip::landed(int place) {
    Level3_1& s = scene_;
    s.items[Level3_1::kPiece]->setVisible(false);
    s.batterCoat->setOpacity(0);
    after(&s, 0.2f, [&s] {
        after(&s, 0.1f, [&s] { s.TouchStatus(true); });
        s.isDipped = false;
        // Runs after the tag has been raised below, so following the last piece it is above
        // kPieces and the hint no longer points at the plate.
        if (s.panPieces[1]->getTag() <= Level3_1::kPieces) s.pointAt(s.plateSprite);
    });
    s.panPieces[place]->setVisible(true);
    fryStages(place);
    s.panPieces[1]->setTag(place + 1);
    if (place == Level3_1::kPieces) afterFourth();
}

// The calls take no time, so the overlays start fading in 0.5, 1.5 and 2.5 s after landing, each
// as the one before is complete; the last is full at 3.5 s.
void BatterDip::fryStages(int place) {
    bw::Sprite* stages[] = {scene_.panPieceFry1[place], scene_.panPieceFry2[place], scene_.panPieceFry3[place]};
    auto fadeIn = [](bw::Sprite* overlay) { return call([overlay] { overlay->runAction(bw::FadeTo::create(1.0f, 255)); }); };
    scene_.panPieces[place]->runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), fadeIn(stages[0]),
                                                            bw::DelayTime::create(1.0f), fadeIn(stages[1]),
                                                            bw::DelayTime::create(1.0f), fadeIn(stages[2]), nullptr));
}

void BatterDip::afterFourth() {
    Level3_1& s = scene_;
    const bw::Vec2 spatulaHint = s.at(def_.spatulaPointer);
    after(&s, 1.4f, [&s, spatulaHint] { s.pointAtPoint(spatulaHint); });
    CommonExitWithEffect(s.batterBowl, kRight);
    CommonEntryEffect(s.items[Level3_1::kSpatula], kTop);
    s.batterBowlFront->setVisible(false);
    // Makes platePickOpen fail from now on, while the sprite itself is already hidden.
    s.items[Level3_1::kPiece]->setOpacity(254);
    for (int n = 1; n <= Level3_1::kPieces; ++n) s.eggPieces[n]->setTexture("HC1_egg_flour5.png");
}

void BatterDip::touchEnded() {
    if (!holding_ || !scene_.isDragging) return;
    Level3_1& s = scene_;
    s.letGo();
    holding_ = false;
    bw::Sprite* piece = s.items[Level3_1::kPiece];
    // The plate piece reappears only when the jump has landed, so the two are not seen together.
    // The closing delay keeps an action running 0.2 s longer, which holds platePickOpen shut for
    // that time.
    piece->runAction(bw::Sequence::create(bw::JumpTo::create(0.5f, s.itemHome, 150, 1), call([&s, piece] {
                                              if (!s.isDipped) {
                                                  s.pointAt(s.plateSprite);
                                                  piece->setVisible(false);
                                                  s.eggPieces[s.pickedPiece]->setVisible(true);
                                              } else {
                                                  s.pointAt(s.batterBowl);
                                              }
                                          }),
                                          bw::DelayTime::create(0.2f), nullptr));
}

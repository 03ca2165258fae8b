/*
 * Runs two eggs through the same loop: plate to board, one knife cut, board to serving plate.
 * BoardTransfer handles the carrying and hands over to the shared knife cut, whose done callback
 * opens the way for the second carry. Progress is kept in the sprites themselves: a visible
 * boardEgg means the board is taken, and a visible servedEgg1 means one egg is finished. One
 * dragEgg serves both carries by changing its texture. Input goes off while an egg moves by
 * itself, so each such path must end in a callback that turns it on again.
 */
#include "recipes/egg_puff/level5_1.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "common/sprite_helpers.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/knife_cut.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr const char* kWholeEggImage = "HC1_egg_Plat1.png";
constexpr const char* kCutEggImage = "HC1_egg_2.png";
constexpr const char* kBoardEggImage = "HC1_egg_1.png";
constexpr DesignPoint kBoardPoint = atS(367, 338);

constexpr DesignRect kBoardZone = rectS(383, 350, 100, 100);
constexpr DesignRect kServingZone = rectS(171, 710, 50, 50);
constexpr DesignPoint kPointBoard = atS(345, 451);
constexpr DesignPoint kPointKnife = atS(680, 400);
constexpr DesignPoint kPointCutEgg = atS(362, 392);
constexpr DesignPoint kPointServing = atS(168, 797);

constexpr float kJumpSeconds = 0.5f;
constexpr float kJumpHeight = 150;
constexpr float kRestAfterJump = 0.2f;

}  // namespace

// The board transfer: a whole egg from the egg plate to the board, where
// the knife comes in for it, and the cut egg from the board to the serving
// plate; a release short of the target jumps the egg back.
class Level5_1::BoardTransfer : public StepMechanic {
public:
    // The downcast is unchecked, so this mechanic may be added only to a Level5_1.
    explicit BoardTransfer(CookingStep& step) : StepMechanic(step), s(static_cast<Level5_1&>(step)) {}

    // The two takes exclude each other through boardEgg: a whole egg needs the board empty, a cut
    // egg needs it occupied.
    void touchBegan() override {
        if (takeWholeEgg()) return;
        takeCutEgg();
    }

    void touchMoved() override {
        // isDragging lives on the step, outside this class; holding_ says that the drag was
        // started here. Testing both keeps other drags, such as the knife's, from moving the egg.
        if (!holding_ || !s.isDragging) return;
        if (s.subStep == kWholeEgg) {
            // The drop happens during the move, as soon as carry reports that the zone is reached,
            // without waiting for the finger to lift.
            if (s.carry(s.dragEgg, kBoardZone)) layOnBoard();
        } else if (s.subStep == kCutEgg) {
            if (s.carry(s.dragEgg, kServingZone)) serve();
        }
    }

    // A drop clears both flags first, so getting past the guard means the egg missed its target.
    // subStep and itemIndex are left alone because returnEgg still reads them.
    void touchEnded() override {
        if (!holding_ || !s.isDragging) return;
        s.isDragging = false;
        holding_ = false;
        returnEgg();
    }

private:
    bool takeWholeEgg() {
        if (s.boardEgg->isVisible()) return false;
        // The eggs are children of the plate and their boxes are in plate coordinates, so the
        // touch is converted before the test.
        const bw::Vec2 onPlate = s.eggPlate->convertToNodeSpace(s.touchPoint);
        for (int i = 1; i <= 2; ++i) {
            bw::Sprite* egg = s.items[static_cast<std::size_t>(i)];
            if (!egg->isVisible() || !egg->getBoundingBox().containsPoint(onPlate)) continue;
            s.dragEgg->setVisible(true);
            TapSound();
            s.dragEgg->setTexture(kWholeEggImage);
            s.dragEgg->setPosition(s.touchPoint);
            // Stored in world space because dragEgg, which will jump back to it, is a child of the
            // step and not of the plate.
            s.itemHome = s.eggPlate->convertToWorldSpace(egg->getPosition());
            hold(i, kWholeEgg);
            egg->setVisible(false);
            s.pointAtPoint(s.at(kPointBoard));
            return true;
        }
        return false;
    }

    void takeCutEgg() {
        // Opacity 254 is the mark that the egg has been cut. layOnBoard puts the knife back to
        // 255, so an egg just laid down fails this test and can't be taken uncut.
        if (!s.boardEgg->isVisible() || s.knifeSprite->getOpacity() != 254 ||
            !s.boardEgg->getBoundingBox().containsPoint(s.touchPoint))
            return;
        TapSound();
        // Read before dragEgg moves: it still lies, hidden, where its last slide or return jump
        // ended, which is the board position.
        s.itemHome = s.dragEgg->getPosition();
        s.dragEgg->setPosition(s.touchPoint);
        s.dragEgg->setVisible(true);
        s.dragEgg->setTexture(kCutEggImage);
        // Shrunk to nothing instead of hidden, so isVisible stays true and takeWholeEgg keeps
        // refusing a second egg while the cut one is in the air.
        s.boardEgg->setScale(0);
        hold(s.itemIndex, kCutEgg);
        s.pointAtPoint(s.at(kPointServing));
    }

    void hold(int index, int what) {
        s.isDragging = true;
        holding_ = true;
        s.itemIndex = index;
        s.subStep = what;
    }

    // Ends the hold and turns input off. The caller must start an animation that turns input on
    // again, or the step stays locked.
    void dropped() {
        s.hintHands[1]->setVisible(false);
        s.isDragging = false;
        holding_ = false;
        s.TouchStatus(false);
    }

    // The egg slides for 0.5 s, then boardEgg takes the place of dragEgg and the knife comes in.
    // Input returns 1.3 s after that, about 1.8 s after the drop.
    void layOnBoard() {
        dropped();
        Level5_1& st = s;
        s.dragEgg->runAction(bw::Sequence::create(bw::MoveTo::create(0.5f, s.boardEgg->getPosition()), call([&st] {
            st.dragEgg->setVisible(false);
            st.boardEgg->setVisible(true);
            st.boardEgg->setScale(st.scaleMin);
            st.knifeSprite->setOpacity(255);
            st.knifeCut()->bringIn();
            after(&st, 1.3f, [&st] {
                st.TouchStatus(true);
                st.pointAtPoint(st.at(kPointKnife));
            });
        }), nullptr));
    }

    void serve() {
        dropped();
        // Decided before the slide, as the callback makes the target visible. With servedEgg1
        // hidden this is the first egg and the loop starts again; with it shown, servedEgg2 is
        // filled and the step ends.
        const bool first = !s.servedEgg1->isVisible();
        bw::Sprite* target = first ? s.servedEgg1 : s.servedEgg2;
        const bw::Vec2 to = s.servingPlate->convertToWorldSpace(target->getPosition());
        Level5_1& st = s;
        s.dragEgg->runAction(bw::Sequence::create(bw::MoveTo::create(0.3f, to), call([&st, target, first] {
            target->setVisible(true);
            st.dragEgg->setVisible(false);
            // Now boardEgg is really hidden, which lets takeWholeEgg accept the next egg. The
            // texture is set back below because the cut left the cut image on this shared sprite.
            st.boardEgg->setVisible(false);
            st.boardEgg->setScale(0);
            if (first) {
                st.pointAtPoint(st.nextEggPointer());
                st.DelayParticle(1, &st, st.servingPlate->getPosition());
                playVocla("knife_cut.mp3");
                st.boardEgg->setTexture(kBoardEggImage);
            } else {
                st.StepEnd(&st, st.servingPlate->getPosition());
            }
            after(&st, 0.2f, [&st] { st.TouchStatus(true); });
        }), nullptr));
    }

    // The release short of the target: the egg jumps back where it was
    // taken, and input and the pointer come back.
    void returnEgg() {
        Level5_1& st = s;
        const bool whole = s.subStep == kWholeEgg;
        if (whole) s.hintHands[1]->setVisible(false);
        s.TouchStatus(false);
        const int index = s.itemIndex;
        s.dragEgg->runAction(bw::Sequence::create(
            bw::JumpTo::create(kJumpSeconds, s.itemHome, kJumpHeight, 1), bw::DelayTime::create(kRestAfterJump),
            call([&st, whole, index] {
                st.dragEgg->setVisible(false);
                if (whole) {
                    st.items[static_cast<std::size_t>(index)]->setVisible(true);
                    after(&st, 0.1f, [&st] {
                        st.TouchStatus(true);
                        st.pointAtPoint(st.nextEggPointer());
                    });
                } else {
                    st.boardEgg->setVisible(true);
                    st.boardEgg->setScale(st.scaleMin);
                    st.pointAtPoint(st.at(kPointCutEgg));
                }
            }),
            nullptr));
        // The two returns differ in timing. The jump and rest last 0.7 s; a whole egg gets input
        // back 0.1 s later, at 0.8 s. A cut egg gets it at 0.6 s, while boardEgg is still at scale
        // zero and offers no area to grab until 0.7 s.
        if (!whole) after(&st, 0.6f, [&st] { st.TouchStatus(true); });
    }

    Level5_1& s;
    bool holding_ = false;
};

StepSetup Level5_1::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.yOffsetFactor = 400;
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kSecond;
    return s;
}

const char* Level5_1::vocalClip(int number) const { return number == 1 ? "use knife to cut egg.mp3" : nullptr; }

void Level5_1::nextRoute() { ScreenManager::onKiv_level5_2(); }

// Falls back to the second egg's place whenever the first is gone, without looking at items[2].
// The callers ask only while an egg is left on the plate.
bw::Vec2 Level5_1::nextEggPointer() const { return items[1]->isVisible() ? S(500, 809) : S(635, 804); }

void Level5_1::addSprites() {
    boardSprite = CreatSprite(this, "HC1_chopping_board.png", at(kBoardPoint), 0);
    boardSprite->setScale(scaleMin);

    eggPlate = CreatSprite(this, "Level3plate.png", S(575, 694), 0);
    eggPlate->setScale(scaleMin);
    // These must land in items[1] and items[2], the slots that takeWholeEgg and nextEggPointer
    // read. The places are in plate coordinates.
    for (const bw::Vec2& place : {bw::Vec2(113, 182), bw::Vec2(222, 156)}) {
        bw::Sprite* egg = CreatSprite(eggPlate, kWholeEggImage, place, 0);
        egg->setScale(0.5f);
        items.push_back(egg);
    }
    // The exit puts the plate out at its side, and the entry then brings it in from there; the
    // order can't be swapped.
    CommonExitEffect(eggPlate, kRight);
    CommonEntryEffect(eggPlate, kRight);

    servingPlate = CreatSprite(this, "Level3plate.png", S(177, 699), 0);
    servingPlate->setScale(scaleMin);
    servedEgg1 = CreatSprite(servingPlate, kCutEggImage, bw::Vec2(164, 211), 0);
    servedEgg2 = CreatSprite(servingPlate, kCutEggImage, bw::Vec2(164, 108), 0);
    for (bw::Sprite* served : {servedEgg1, servedEgg2}) {
        served->setScale(0.4f);
        served->setVisible(false);
    }
    CommonExitEffect(servingPlate, kLeft);
    CommonEntryEffect(servingPlate, kLeft);

    boardEgg = CreatSprite(this, kBoardEggImage, at(kBoardPoint), 0);
    boardEgg->setScale(scaleMin);
    boardEgg->setTag(1);
    boardEgg->setVisible(false);
    dragEgg = CreatSprite(this, kWholeEggImage, at(kBoardPoint), 0);
    dragEgg->setScale(scaleMin);
    dragEgg->setVisible(false);

    addMechanic<BoardTransfer>();
    addKnife();

    after(this, 1.2f, [this] {
        DelayVocal(1);
        pointAtPoint(nextEggPointer());
    });
}

// A single cut row serves both eggs, since boardEgg stands for each in turn and the tag doesn't
// advance. boardEgg must exist before this call because the row copies its pointer.
void Level5_1::addKnife() {
    // One cut per egg: the tag stays, the knife locks at each hit and
    // leaves once the cut egg is free to take.
    KnifeCutDef knife = defaultKnifeCutDef();
    knife.rest = atS(739, 201);
    knife.zOrder = 10;
    knife.lockAtEveryHit = true;
    knife.keepHoldAtHit = false;
    knife.advanceTagAtHit = false;
    knife.onGrab = [this] { subStep = kKnife; };
    knife.onRelease = [this] {
        TouchStatus(false);
        hintHands[1]->setVisible(false);
        after(this, 0.6f, [this] {
            TouchStatus(true);
            pointAtPoint(at(kPointKnife));
        });
    };
    KnifeCutRow cut;
    cut.zone = rectS(473, 187, 50, 50);
    cut.pointer = atS(368, 537);
    cut.above = atS(496, 200);
    cut.item = boardEgg;
    cut.image = kCutEggImage;
    // The three delays all count from the cut: the knife leaves at 1.0 s, the pointer shows the
    // egg at 1.7 s and input returns last, at 1.8 s.
    cut.done = [this] {
        after(this, 1.0f, [this] { CommonExitWithEffect(knifeSprite, kRight); });
        after(this, 1.7f, [this] { pointAtPoint(at(kPointCutEgg)); });
        after(this, 1.8f, [this] { TouchStatus(true); });
    };
    knife.cuts.push_back(cut);
    addKnifeCut(knife);
}

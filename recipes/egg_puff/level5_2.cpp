/*
 * Takes a sheet of dough through flouring, rolling, two cuts, filling, covering and folding. The
 * first stages are set up as data for the shared queue and knife cut, and Filling handles the
 * touches of the last three. No stage number is kept: each stage's closing callback brings in the
 * next tools, and progress is read from which sprites are visible, plus a tag on doughCovers[1]
 * once the covers are laid. The piece arrays count from 1 to kPieces, so slot 0 is unused.
 * Callbacks that turn input off must also schedule its return.
 */
#include "recipes/egg_puff/level5_2.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "common/sprite_helpers.h"
#include "engine/actions/fade.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/rotate.h"
#include "engine/actions/spawn.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/knife_cut.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kUp = 4;
constexpr const char* kCoverImage = "EP_screen3_left_2.png";
// Counts from 0 while the sprite arrays count from 1, so piece i is at kPieceAt[i - 1]. The
// fillings and the covers share these places; kSpreadAt and kTiltSeconds are indexed the same way.
constexpr DesignPoint kPieceAt[] = {atS(199, 555), atS(395, 555), atS(601, 551)};
constexpr DesignPoint kSpreadAt[] = {atS(367, 784), atS(554, 772), atS(742, 732)};
// Zero makes the spatula tilt at once over piece 1, so its whole spread is 0.2 s shorter than the
// others.
constexpr float kTiltSeconds[] = {0, 0.2f, 0.2f};
constexpr DesignPoint kMiddle = atS(384, 512);
constexpr DesignPoint kPointPin = atS(373, 933);
constexpr DesignPoint kPointKnife = atS(648, 737);

constexpr float kJumpSeconds = 0.5f;
constexpr float kRestAfterJump = 0.2f;
// Longer than the 0.5 s jump but shorter than the jump plus its rest, 0.7 s. A missed spatula
// therefore can't be taken again until 0.1 s after input is back, because its rest still counts as
// a running action.
constexpr float kReleaseInput = 0.6f;
// The spread square at the spatula's lower left, unscaled.
constexpr bw::Vec2 kSpreadCorner{30, 35};
constexpr float kSpreadSide = 20;

}  // namespace

// Gives the lowest piece still hidden, or 0 when none is, so callers can use the result as a
// condition. With pieces 1 and 3 shown it gives 2. Taking the array by reference fixes its length
// at kPieces + 1 at compile time.
int Level5_2::firstHidden(bw::Sprite* const (&sprites)[kPieces + 1]) {
    for (int i = 1; i <= kPieces; ++i) {
        if (!sprites[i]->isVisible()) return i;
    }
    return 0;
}

// The spatula's spreads, the cover drops and the fold taps of this step.
class Level5_2::Filling : public StepMechanic {
public:
    explicit Filling(CookingStep& step) : StepMechanic(step), s(static_cast<Level5_2&>(step)) {}

    // The spatula goes first, and a cover is tried only if it wasn't taken. fold runs on every
    // touch and relies on its own tag check to do nothing before the covers are laid.
    void touchBegan() override {
        if (!takeSpatula()) takeCover();
        fold();
    }

    void touchMoved() override {
        if (!holding_ || !s.isDragging) return;
        if (s.subStep == kSpatula) {
            s.spatulaSprite->setPosition(s.touchPoint);
            spreadIfOver();
        } else if (s.subStep == kCover) {
            s.dragCover->setPosition(s.touchPoint);
            coverIfOver();
        }
    }

    // Spreading or covering clears holding_ first, so this handles a miss. The spatula flies home
    // still loaded; a cover goes back to the slot it came from.
    void touchEnded() override {
        if (!holding_ || !s.isDragging) return;
        s.isDragging = false;
        holding_ = false;
        s.hintHands[1]->setVisible(false);
        s.TouchStatus(false);
        Level5_2& st = s;
        if (s.subStep == kSpatula) {
            s.spatulaSprite->runAction(jumpTo(s.itemHome, 150));
            after(&st, kReleaseInput, [&st] { st.pointAtPoint(aboveOf(st.fillingPlate), 180); });
        } else {
            // The cover is back on its slot when input comes back, before a
            // new grab can show dragCover.
            const int index = s.coverIndex;
            s.dragCover->runAction(jumpTo(s.coverPlate->getPosition(), 100));
            after(&st, kReleaseInput, [&st, index] {
                st.plateCovers[index]->setVisible(true);
                st.dragCover->setVisible(false);
                st.pointAtPoint(aboveOf(st.coverPlate), 180);
            });
        }
        after(&st, kReleaseInput, [&st] { st.TouchStatus(true); });
    }

private:
    // The pointer's offsets from a sprite are unscaled.
    static bw::Vec2 aboveOf(const bw::Node* node, float dy = 100) { return node->getPosition() + bw::Vec2(0, dy); }
    // The rest is part of the action on purpose: takeSpatula refuses a sprite with running
    // actions, so the pause also delays the next grab.
    static bw::FiniteTimeAction* jumpTo(const bw::Vec2& to, float height) {
        return bw::Sequence::create(bw::JumpTo::create(kJumpSeconds, to, height, 1),
                                    bw::DelayTime::create(kRestAfterJump), nullptr);
    }
    void hold(int what) {
        s.isDragging = true;
        holding_ = true;
        s.subStep = what;
        TapSound();
    }

    // The spatula, at rest, takes a load when empty.
    bool takeSpatula() {
        // A moving spatula is refused because itemHome is read from its position below. A grab in
        // mid-flight would make some point on the way its new home.
        bw::Sprite* spatula = s.spatulaSprite;
        if (!spatula->getBoundingBox().containsPoint(s.touchPoint) || spatula->getNumberOfRunningActions() > 0)
            return false;
        hold(kSpatula);
        s.hintHands[1]->setVisible(false);
        s.itemHome = spatula->getPosition();
        spatula->setPosition(s.touchPoint);
        // A spatula back from a miss is still loaded and takes nothing more, so three pieces use
        // exactly three loads. The heap loses 0.2 of scale and sinks by 5 each time: 0.6 and 15 in
        // the end. The position is reset because the previous spread moved the load down by 50,
        // from y 53 to 3.
        if (!s.spatulaContent->isVisible()) {
            s.spatulaContent->setVisible(true);
            s.spatulaContent->setPosition(65, 53);
            s.fillingContent->setScale(s.fillingContent->getScale() - 0.2f);
            s.fillingContent->setPositionY(s.fillingContent->getPositionY() - 5);
        }
        if (const int next = firstHidden(s.fillings)) s.pointAtPoint(aboveOf(s.fillings[next]), 180);
        return true;
    }

    // A cover from a slot of the plate that still holds one.
    void takeCover() {
        // The covers are children of the plate, so the touch is compared in plate coordinates.
        // coverIndex remembers the slot, which a miss must fill again.
        const bw::Vec2 onPlate = s.coverPlate->convertToNodeSpace(s.touchPoint);
        for (int i = 1; i <= kPieces; ++i) {
            bw::Sprite* cover = s.plateCovers[i];
            if (!cover->isVisible() || !cover->getBoundingBox().containsPoint(onPlate)) continue;
            cover->setVisible(false);
            s.hintHands[1]->setVisible(false);
            s.coverIndex = i;
            hold(kCover);
            s.dragCover->setPosition(s.touchPoint);
            s.dragCover->setVisible(true);
            if (const int next = firstHidden(s.doughCovers)) s.pointAtPoint(aboveOf(s.doughCovers[next]), 180);
            return;
        }
    }

    // A small square near the spatula's lower left does the touching, not the whole sprite. With
    // the box's corner at (100, 200) it covers x 130 to 150 and y 235 to 255. Hidden fillings
    // still have a bounding box, so they serve as the targets; if two were hit, the lower number
    // would win.
    void spreadIfOver() {
        const bw::Rect box = s.spatulaSprite->getBoundingBox();
        const bw::Rect square(box.getMinX() + kSpreadCorner.x, box.getMinY() + kSpreadCorner.y, kSpreadSide,
                              kSpreadSide);
        for (int i = 1; i <= kPieces; ++i) {
            if (s.fillings[i]->isVisible() || !square.intersectsRect(s.fillings[i]->getBoundingBox())) continue;
            spread(i);
            return;
        }
    }

    // The spatula glides for 0.5 s, tilts while its load slides off for 0.3 s, waits 0.6 s, then
    // jumps home. For piece 1 that is 0.5 + 0 + 0.6 + 0.5 = 1.6 s, for pieces 2 and 3 it is 1.8 s.
    // The wait must outlast the slide, because the slide's end shows the filling and afterSpread
    // counts the fillings that are shown.
    void spread(int i) {
        s.isDragging = false;
        holding_ = false;
        s.hintHands[1]->setVisible(false);
        s.TouchStatus(false);
        Level5_2& st = s;
        s.spatulaSprite->runAction(bw::Sequence::create(
            bw::MoveTo::create(0.5f, s.at(kSpreadAt[i - 1])),
            bw::Spawn::create(bw::RotateTo::create(kTiltSeconds[i - 1], 5), call([&st, i] {
                st.spatulaContent->runAction(bw::Sequence::create(bw::MoveBy::create(0.3f, bw::Vec2(0, -50)),
                                                                  call([&st, i] {
                                                                      st.spatulaContent->setVisible(false);
                                                                      st.fillings[i]->setVisible(true);
                                                                      st.DelayParticle(1, &st, st.fillings[i]->getPosition());
                                                                  }),
                                                                  nullptr));
            }), nullptr),
            bw::DelayTime::create(0.6f), call([&st, i] {
                st.spatulaSprite->setRotation(0);
                st.spatulaSprite->runAction(bw::Sequence::create(
                    bw::JumpTo::create(kJumpSeconds, st.itemHome, 150, 1), call([&st, i] { afterSpread(st, i); }),
                    bw::DelayTime::create(kRestAfterJump), nullptr));
            }),
            nullptr));
    }

    // With a piece still unfilled, the pointer goes back to the filling plate for another round.
    // Otherwise the filling tools leave and the covers come in, with input off for 1.3 s during
    // the change.
    static void afterSpread(Level5_2& st, int spreadPiece) {
        if (firstHidden(st.fillings) != 0) {
            after(&st, 0.1f, [&st] { st.TouchStatus(true); });
            st.pointAtPoint(aboveOf(st.fillingPlate), 180);
            return;
        }
        CommonExitWithEffect(st.spatulaSprite, kLeft);
        CommonExitWithEffect(st.fillingPlate, kLeft);
        CommonEntryEffect(st.coverPlate, kLeft);
        // Only after the first piece is the offset scaled.
        const float dy = spreadPiece == 1 ? 100 * st.scaleY : 100;
        // The plate's position is read when the timer fires, after its entry, since until then it
        // is still moving.
        after(&st, 1.3f, [&st, dy] {
            st.TouchStatus(true);
            st.pointAtPoint(aboveOf(st.coverPlate, dy), 180);
        });
    }

    // Any overlap of the two boxes is enough, so the cover drops at the first contact. Fillings
    // aren't checked, because the cover plate comes in only after the last one is spread.
    void coverIfOver() {
        for (int i = 1; i <= kPieces; ++i) {
            bw::Sprite* cover = s.doughCovers[i];
            if (cover->isVisible() || !cover->getBoundingBox().intersectsRect(s.dragCover->getBoundingBox())) continue;
            s.TouchStatus(false);
            s.hintHands[1]->setVisible(false);
            s.isDragging = false;
            holding_ = false;
            Level5_2& st = s;
            // A zero delay puts the laying outside the touch handler. The hold was ended above, so
            // further moves can't start it a second time.
            after(&st, 0, [&st, i] { lay(st, i); });
            return;
        }
    }

    static void lay(Level5_2& st, int i) {
        st.dragCover->setVisible(false);
        st.doughCovers[i]->setVisible(true);
        st.DelayParticle(1, &st, st.doughCovers[i]->getPosition());
        // Computed after this cover is shown, so 0 means that it was the last one. The pointer
        // then goes 200 below the middle piece, towards where the folding taps are expected.
        const int next = firstHidden(st.doughCovers);
        after(&st, 0.1f, [&st, next] {
            if (next == 0) {
                st.pointAtPoint(aboveOf(st.doughCovers[2], -200), 180);
            } else {
                st.pointAtPoint(aboveOf(st.coverPlate), 180);
            }
            st.TouchStatus(true);
        });
        if (next == 0) {
            CommonExitWithEffect(st.coverPlate, kLeft);
            // The tag is the switch that lets fold act on touches; it has nothing to do with the
            // first cover itself.
            st.doughCovers[1]->setTag(kAllCoveredTag);
        }
    }

    // A tap just below a covered piece folds it.
    void fold() {
        if (s.doughCovers[1]->getTag() != kAllCoveredTag) return;
        // The touch is raised before the test, so the child taps below the piece and not on it:
        // with scaleY at 1.5 the point tested is 300 higher. The box is that of the folded puff,
        // which is still hidden.
        const bw::Vec2 at = s.touchPoint + bw::Vec2(0, 200 * s.scaleY);
        for (int i = 1; i <= kPieces; ++i) {
            if (!s.doughCovers[i]->isVisible() || !s.foldedPuffs[i]->getBoundingBox().containsPoint(at)) continue;
            s.foldedPuffs[i]->setVisible(true);
            s.doughCovers[i]->setVisible(false);
            s.plateCovers[i]->setVisible(false);
            s.hintHands[1]->setVisible(false);
            s.TouchStatus(false);
            Level5_2& st = s;
            after(&st, 0.3f, [&st] { st.TouchStatus(true); });
            // Checked after this puff is shown, so the third fold ends the step. The loop below
            // then finds no visible cover and leaves the pointer hidden.
            if (firstHidden(s.foldedPuffs) == 0) s.StepEnd(&s, s.at(kMiddle));
            for (int n = 1; n <= kPieces; ++n) {
                if (s.doughCovers[n]->isVisible()) {
                    s.pointAtPoint(aboveOf(s.doughCovers[n], -200), 180);
                    break;
                }
            }
            // In piece order, left to right, so thirds[i - 1] is the flat dough under piece i. It
            // is hidden so that it doesn't show around the folded puff.
            bw::Sprite* thirds[] = {s.doughLeft, s.doughCenter, s.doughRight};
            thirds[i - 1]->setVisible(false);
            return;
        }
    }

    Level5_2& s;
    bool holding_ = false;
};

StepSetup Level5_2::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.yOffsetFactor = 783;
    s.banner = BannerCall::kHide;
    s.interstitial = InterstitialCall::kFirst;
    s.touchPointLog = PointLogFormat::kVec2ScaledWhole;
    return s;
}

// No numbered clips: the step's one spoken line is played directly by sprinkleFlour.
const char* Level5_2::vocalClip(int) const { return nullptr; }

void Level5_2::nextRoute() { ScreenManager::onKiv_level5_3(); }

// Starts hidden, because visibility is how the stages record progress. Pieces with equal z-order
// draw in the order they are made, so the folded puffs, made last, cover the fillings.
bw::Sprite* Level5_2::pieceSprite(const char* image, const bw::Vec2& at) {
    bw::Sprite* sprite = CreatSprite(this, image, at, 10);
    sprite->setScale(scaleMin);
    sprite->setVisible(false);
    return sprite;
}

void Level5_2::addSprites() {
    tableFlour = CreatSprite(this, "EP_screen3_table_flour.png", S(375, 451), 0);
    tableFlour->setScale(scaleMin);
    tableFlour->setOpacity(0);
    flourSpoon = CreatSprite(this, "HC2_spoon_1.png", S(998, 423), 0);
    flourSpoon->setScale(scaleMin);
    const bw::Size spoon = flourSpoon->getContentSize();
    flourContent = CreatSprite(flourSpoon, "EP_screen3_flour_spoon.png", bw::Vec2(spoon.width / 2, spoon.height / 2), 0);
    flourParticle = bw::ParticleSystemQuad::create("pour_sugar.plist");
    // Without the particle the flour scene still runs, just with no falling grains.
    if (flourParticle) {
        flourParticle->setPosition(21.5f, 17);
        flourSpoon->addChild(flourParticle);
    }

    doughSprite = CreatSprite(this, "EP_screen3_dough1.png", S(387, 473), 2);
    doughSprite->setScale(scaleMin);
    CommonExitEffect(doughSprite, kRight);
    // The roll copies the doughSprite pointer, so the dough has to be made before this. The three
    // thirds may follow, as the roll's continuation looks them up through this when it runs.
    addRoll();
    doughLeft = pieceSprite("EP_screen3_dough_left.png", S(387, 473));
    doughCenter = pieceSprite("EP_screen3_dough_center.png", S(387, 473));
    doughRight = pieceSprite("EP_screen3_dough_right.png", S(387, 473));
    for (bw::Sprite* third : {doughLeft, doughCenter, doughRight}) third->setLocalZOrder(2);

    // The cut line draws above the knife (same z-order, added after it).
    cutLine = bw::Sprite::create("EP_screen3_dough_cut_line.png");
    cutLine->setPosition(S(700, 517));
    cutLine->setScale(scaleMin);
    cutLine->setVisible(false);
    // Needs cutLine, doughLeft and doughRight in place, since the knife's definition copies their
    // pointers.
    addKnife();
    addChild(cutLine, 10);
    // The roll was defined before the knife existed, so its next tool is filled in afterwards.
    // std::get throws if item 1 stops being a stir.
    std::get<StirDef>(queue()->item(1).use).nextTool = knifeSprite;
    for (int i = 1; i <= kPieces; ++i) fillings[i] = pieceSprite("EP_screen3_right_1.png", at(kPieceAt[i - 1]));

    fillingPlate = CreatSprite(this, "BE1_plate.png", S(258, 778), 10);
    fillingPlate->setScale(scaleMin);
    const bw::Size plate = fillingPlate->getContentSize();
    fillingContent = CreatSprite(fillingPlate, "CT_bowl1_ready_image.png", bw::Vec2(plate.width / 2, plate.height / 2), 10);
    CommonExitEffect(fillingPlate, kLeft);

    spatulaSprite = CreatSprite(this, "EP_screen1_spatula.png", S(402, 922), 10);
    // The anchor near the top right leaves most of the spatula to the lower left of the finger,
    // where the spreading square lies.
    spatulaSprite->setAnchorPoint(bw::Vec2(0.8f, 0.8f));
    spatulaSprite->setScale(scaleMin);
    spatulaSprite->setTag(10);
    spatulaContent = CreatSprite(spatulaSprite, "EP_screen1_spatula_image.png", bw::Vec2(65, 53), 10);
    spatulaContent->setScale(scaleMin);
    spatulaContent->setVisible(false);
    CommonExitEffect(spatulaSprite, kLeft);

    for (int i = 1; i <= kPieces; ++i) doughCovers[i] = pieceSprite(kCoverImage, at(kPieceAt[i - 1]));

    coverPlate = CreatSprite(this, "plate.png", S(621, 783), 10);
    coverPlate->setScale(scaleMin);
    const bw::Vec2 slots[] = {{174, 202}, {208, 99}, {102, 130}};
    for (int i = 1; i <= kPieces; ++i) plateCovers[i] = CreatSprite(coverPlate, kCoverImage, slots[i - 1], 10);
    CommonExitEffect(coverPlate, kLeft);

    dragCover = pieceSprite(kCoverImage, S(621, 783));
    foldedPuffs[1] = pieceSprite("EP_screen3_left_3.png", S(179, 555));
    foldedPuffs[2] = pieceSprite("EP_screen3_center_3.png", S(395, 555));
    foldedPuffs[3] = pieceSprite("EP_screen3_right_3.png", S(601, 551));

    addMechanic<Filling>();
    sprinkleFlour();
}

void Level5_2::addRoll() {
    // The pin is a queue of one: it is taken at rest, rolled anywhere over
    // the dough, and leaves for the knife after 100 strokes.
    QueueDef queueDef = defaultQueueDef();
    queueDef.parkSide = kRight;
    // A release: input off and the pointer back over the pin 0.6 s later.
    queueDef.releaseInputPause = kReleaseInput;
    queueDef.releaseHintDelay = kReleaseInput;
    IngredientQueue& queue = addQueue(queueDef);
    StirDef roll = defaultStirDef();
    roll.kind = StirDef::Kind::kDoughRoll;
    roll.follow = StirDef::Follow::kFree;
    roll.restImage = "EP_screen3_roller.png";
    roll.stirringImage.clear();
    roll.loopSound = "roll_dough.mp3";
    roll.countingArea = rectS(382, 495, 150, 150);
    roll.rollHint = hintHands[1];
    roll.wobbling = doughSprite;
    roll.exitSide = kUp;
    // The thirds stand at the same point as the whole dough, so the swap isn't noticed and a cut
    // can then shift one of them. Input returns at 1.0 s and the pointer to the knife follows at
    // 1.3 s.
    roll.continuation = [this] {
        doughSprite->setVisible(false);
        for (bw::Sprite* third : {doughLeft, doughCenter, doughRight}) third->setVisible(true);
        after(this, 1.0f, [this] { TouchStatus(true); });
        DelayParticle(1, this, at(kMiddle));
        after(this, 1.3f, [this] { pointAtPoint(at(kPointKnife), 180); });
    };
    ItemDef pin = defaultItemDef();
    pin.image = "EP_screen3_roller.png";
    pin.home = atS(390, 808);
    pin.zOrder = 8;
    pin.toFingerAtGrab = false;
    pin.raiseWhileHeld = false;
    pin.dragTarget = atS(391, 498);
    pin.dragTargetRotation = 180;
    pin.pointAfterRelease = kPointPin;
    pin.use = roll;
    queue.addItem(pin);
    // Valid only after addItem; the pin is the first item of the step, so it sits in slot 1.
    // sprinkleFlour brings it in through this pointer.
    rollerSprite = items[1];
}

// Two rows, told apart by the knife's tag: 10 for the left cut, 20 for the right. A hit doesn't
// advance the tag, so the first row's callback has to do it.
void Level5_2::addKnife() {
    KnifeCutDef knife = defaultKnifeCutDef();
    knife.rest = atS(700, 547);
    knife.zOrder = 10;
    knife.guide = cutLine;
    knife.grabNeedsOpacity = false;
    knife.snapAtGrab = false;
    knife.sound = KnifeCutDef::Sound::kInCutDone;
    knife.keepHoldAtHit = false;
    knife.advanceTagAtHit = false;
    knife.onRelease = [this] {
        TouchStatus(false);
        hintHands[1]->setVisible(false);
        after(this, kReleaseInput, [this] {
            TouchStatus(true);
            pointAtPoint(at(kPointKnife), 180);
        });
    };
    KnifeCutRow first;
    first.tag = 10;
    first.guidePosition = atS(297, 485);
    first.above = atS(413, 384);
    first.item = doughLeft;
    // The left third moves 20 to the left here and the right third 20 to the right in the second
    // row, which opens a gap on both sides of the centre piece.
    first.shiftX = -20;
    first.done = [this] {
        // The tag changes a full second after the cut, and input stays off until 1.6 s, so the
        // knife can't be taken while it still stands for the first row.
        after(this, 1.0f, [this] {
            knifeSprite->setTag(20);
            pointAtPoint(at(kPointKnife), 180);
        });
        after(this, 1.6f, [this] { TouchStatus(true); });
    };
    KnifeCutRow second;
    second.tag = 20;
    second.guidePosition = atS(480, 485);
    second.above = atS(599, 363);
    second.item = doughRight;
    second.shiftX = 20;
    second.done = [this] {
        DelayParticle(1, this, at(kMiddle));
        // Hands over to Filling: the knife leaves and the filling tools enter at 1.0 s, the
        // pointer follows at 2.3 s when the plate has had 1.3 s to arrive, and input comes back at
        // 2.6 s.
        after(this, 1.0f, [this] {
            CommonExitWithEffect(knifeSprite, kRight);
            CommonEntryEffect(fillingPlate, kLeft);
            CommonEntryEffect(spatulaSprite, kLeft);
        });
        after(this, 2.3f, [this] { pointAtPoint(fillingPlate->getPosition() + bw::Vec2(0, 100), 180); });
        after(this, 2.6f, [this] { TouchStatus(true); });
    };
    knife.cuts = {first, second};
    addKnifeCut(knife);
}

// Three timelines run side by side by the clock, with nothing linking them. The spoon travels for
// 1.5 + 1 + 1 + 1 = 4.5 s, and the flour on the table is fully shown at 0.5 + 4.0 = 4.5 s too.
// Changing the spoon's path means adjusting the other times.
void Level5_2::sprinkleFlour() {
    flourSpoon->runAction(bw::Sequence::create(
        bw::MoveTo::create(1.5f, S(242, 708)), bw::MoveTo::create(1.0f, S(669, 663)),
        bw::MoveTo::create(1.0f, S(242, 708)), bw::MoveTo::create(1.0f, S(669, 663)), call([this] {
            CommonExitWithEffect(flourSpoon, kRight);
            CommonEntryEffect(doughSprite, kRight);
            CommonEntryEffect(rollerSprite, kRight);
        }),
        nullptr));
    flourContent->runAction(bw::FadeTo::create(5.5f, 0));
    tableFlour->runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), call([this] { DelaySound(2); }),
                                               bw::FadeTo::create(4.0f, 255), nullptr));
    // Comes 1.3 s after the spoon's last move, when the dough and the pin start to enter, so the
    // pointer appears once they have had time to arrive.
    after(this, 5.8f, [this] {
        DelaySound(99);
        playVocla("make dough bread and cut it.mp3");
        pointAtPoint(at(kPointPin), 180);
    });
}

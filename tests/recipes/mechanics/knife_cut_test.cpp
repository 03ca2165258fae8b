// The knife cut: its options as the three cutting steps set them (the
// honey chilli egg's three cuts, the egg puff's board cut and its dough
// cuts with a guide), then the release, the hold kept through a cut, the
// grab at rest and the three cuts in a row.
#include <gtest/gtest.h>

#include <functional>

#include "recipes/mechanics/mechanics_fixture.h"
#include "recipes/mechanics/timeline.h"

namespace {

const char* const kCutImages[] = {"HC1_egg_2.png", "HC1_egg_4.png", "HC1_egg_5.png"};

// The honey chilli egg's cut table on an egg at S(367, 338).
void honeyChilliRows(KnifeCutDef& def, bw::Sprite* egg) {
    const float above[][2] = {{496, 200}, {368, 211}, {596, 203}};
    const float pointer[][2] = {{368, 537}, {246, 514}, {474, 516}};
    for (int i = 0; i < 3; ++i) {
        KnifeCutRow row;
        row.tag = 10 * (i + 1);
        row.pointer = atS(pointer[i][0], pointer[i][1]);
        row.above = atS(above[i][0], above[i][1]);
        row.item = egg;
        row.image = kCutImages[i];
        def.cuts.push_back(row);
    }
}

struct KnifeOptionCase {
    const char* name;
    std::function<void(KnifeCutDef&, bw::Sprite* egg, bw::Sprite* guide)> configure;
    bool takesLockedKnife;   // grab test: bounding box alone
    bool snapsAtGrab;
    bool soundInChop;        // else in the cut-done step
    bool lockedAtHit;
    bool holdAfterHit;
    int tagAfterHit;
    bool usesGuide;
    float shiftX;            // the item's sideways move at the cut (0: a new image)
};

const KnifeOptionCase kOptionCases[] = {
    {"HoneyChilliEgg", [](KnifeCutDef& def, bw::Sprite* egg, bw::Sprite*) { honeyChilliRows(def, egg); },
     false, true, true, false, true, 20, false, 0},
    {"EggPuffBoard",
     [](KnifeCutDef& def, bw::Sprite* egg, bw::Sprite*) {
         KnifeCutRow row;
         row.zone = rectS(473, 187, 50, 50);
         row.pointer = atS(368, 537);
         row.above = atS(496, 200);
         row.item = egg;
         row.image = "HC1_egg_2.png";
         def.cuts.push_back(row);
         def.lockAtEveryHit = true;
         def.keepHoldAtHit = false;
         def.advanceTagAtHit = false;
     },
     false, true, true, true, false, 10, false, 0},
    {"EggPuffDoughWithGuide",
     [](KnifeCutDef& def, bw::Sprite* egg, bw::Sprite* guide) {
         KnifeCutRow row;
         row.guidePosition = atS(297, 485);
         row.above = atS(413, 384);
         row.item = egg;
         row.shiftX = -20;
         def.cuts.push_back(row);
         def.guide = guide;
         def.grabNeedsOpacity = false;
         def.snapAtGrab = false;
         def.sound = KnifeCutDef::Sound::kInCutDone;
         def.keepHoldAtHit = false;
         def.advanceTagAtHit = false;
     },
     true, false, false, false, false, 10, true, -20},
};

class KnifeCutTest : public MechanicsTest {
protected:
    // A board step: the egg on the board, the knife at its rest point, slid
    // in at once, and a hidden cut guide.
    MechanicsTestStep* openKnife(const std::function<void(KnifeCutDef&, bw::Sprite*, bw::Sprite*)>& configure) {
        openReady([this, configure](MechanicsTestStep& s) {
            egg_ = bw::Sprite::create("HC1_egg_1.png");
            egg_->setPosition(s.S(367, 338));
            egg_->setScale(s.scaleMin);
            s.addChild(egg_);
            guide_ = bw::Sprite::create("EP_screen3_dough_cut_line.png");
            guide_->setScale(s.scaleMin);
            guide_->setVisible(false);
            s.addChild(guide_, 10);
            KnifeCutDef def = defaultKnifeCutDef();
            configure(def, egg_, guide_);
            for (KnifeCutRow& row : def.cuts) {
                row.done = [&s, this] {
                    ++done_;
                    after(&s, 0.1f, [&s] { s.TouchStatus(true); });
                };
            }
            def.afterReturn = [this] { ++returns_; };
            s.addKnifeCut(def).bringIn();
        });
        tick(0.5f);  // the slide-in is over at 1.4 s
        return step;
    }
    void openHoneyChilli() { openKnife([](KnifeCutDef& def, bw::Sprite* egg, bw::Sprite*) { honeyChilliRows(def, egg); }); }

    bw::Sprite* knife() const { return step->knifeSprite; }
    bw::Rect zone() const {
        bw::Rect r;
        step->knifeCut()->currentZone(r);
        return r;
    }
    // A point the knife's box holds, away from its anchor.
    bw::Vec2 onKnife() const { return knife()->getPosition() + bw::Vec2(-100 * step->scaleMin, 30 * step->scaleMin); }
    // Takes the knife and moves it in small steps towards the zone until it
    // cuts (input goes off); the finger stays down.
    bool cut() {
        const bw::Vec2 from = onKnife();
        touchDown(from);
        const bw::Rect target = zone();
        const bw::Vec2 to(target.getMidX(), target.getMidY());
        for (int i = 1; i <= 40; ++i) {
            touchMove(from + (to - from) * (static_cast<float>(i) / 40.0f));
            if (!inputOn()) return true;
        }
        return false;
    }
    // The pointer hint bobs 10 units up and down around its point.
    void expectPointerAt(const bw::Vec2& p) const {
        const bw::Sprite* hand = step->hintHands[1];
        EXPECT_TRUE(hand->isVisible());
        EXPECT_FLOAT_EQ(hand->getPositionX(), p.x);
        EXPECT_NEAR(hand->getPositionY(), p.y, 10.01);
        EXPECT_EQ(hand->getRotation(), 180);
    }
    // Waits until the cut is done and input is back, the knife at rest.
    void waitCutOut() { tick(2.0f); }

    bw::Sprite* egg_ = nullptr;
    bw::Sprite* guide_ = nullptr;
    int done_ = 0;
    int returns_ = 0;
};

class KnifeOptionTest : public KnifeCutTest, public ::testing::WithParamInterface<KnifeOptionCase> {};

TEST_P(KnifeOptionTest, OptionsShapeTheGrabTheHitAndTheCut) {
    const KnifeOptionCase& c = GetParam();
    openKnife(c.configure);
    const bw::Vec2 rest = step->S(707, 521);
    EXPECT_EQ(knife()->getPosition(), rest);
    EXPECT_EQ(knife()->getTag(), 10);
    EXPECT_EQ(image(knife()), "screen1_knife.png");
    EXPECT_EQ(knife()->getAnchorPoint(), bw::Vec2(0.8f, 0.15f));

    // Grab test on a locked knife.
    knife()->setOpacity(254);
    touchDown(onKnife());
    EXPECT_EQ(step->isDragging, c.takesLockedKnife);
    touchUp(onKnife());
    tick(1.0f);
    EXPECT_EQ(knife()->getPosition(), rest);
    knife()->setOpacity(255);
    clearSounds();

    // Snap at the grab, and the pointer or the guide.
    const bw::Vec2 finger = onKnife();
    touchDown(finger);
    ASSERT_TRUE(step->isDragging);
    EXPECT_EQ(played("playSound.mp3"), 1);
    EXPECT_EQ(step->itemHome, rest);
    EXPECT_EQ(knife()->getPosition(), c.snapsAtGrab ? finger : rest);
    if (c.usesGuide) {
        EXPECT_TRUE(guide_->isVisible());
        EXPECT_EQ(guide_->getPosition(), step->S(297, 485));
        EXPECT_FALSE(step->hintHands[1]->isVisible());
    } else {
        EXPECT_FALSE(guide_->isVisible());
        EXPECT_TRUE(step->hintHands[1]->isVisible());
        expectPointerAt(step->S(368, 537));
    }
    touchUp(finger);
    tick(1.0f);

    // The hit: input off, then lock, hold and tag as the options say.
    ASSERT_TRUE(cut());
    EXPECT_FALSE(step->hintHands[1]->isVisible());
    EXPECT_FALSE(guide_->isVisible());
    EXPECT_EQ(knife()->getOpacity(), c.lockedAtHit ? 254 : 255);
    EXPECT_EQ(step->isDragging, c.holdAfterHit);
    EXPECT_EQ(knife()->getTag(), c.tagAfterHit);
    const float startX = egg_->getPositionX();
    const bw::Vec2 above = step->at(step->knifeCut()->def().cuts.front().above);

    tick(0.35f);
    EXPECT_NEAR(knife()->getPositionX(), above.x, 0.5);
    EXPECT_NEAR(knife()->getPositionY(), above.y, 0.5);
    EXPECT_EQ(played("knife_cut.mp3"), 0);
    tick(0.2f);
    EXPECT_EQ(played("knife_cut.mp3"), c.soundInChop ? 1 : 0);
    tick(0.5f);  // 1.05 s: the chop is down, the item not cut yet
    EXPECT_NEAR(knife()->getPositionY(), -80 * step->scaleY, 0.5);
    EXPECT_EQ(done_, 0);
    EXPECT_EQ(image(egg_), "HC1_egg_1.png");
    tick(0.1f);
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(played("knife_cut.mp3"), 1);
    if (c.shiftX != 0) {
        EXPECT_FLOAT_EQ(egg_->getPositionX(), startX + c.shiftX);
        EXPECT_EQ(image(egg_), "HC1_egg_1.png");
    } else {
        EXPECT_EQ(image(egg_), "HC1_egg_2.png");
    }
    EXPECT_GT(knife()->getNumberOfRunningActions(), 0);
    tick(0.8f);
    EXPECT_EQ(knife()->getPosition(), rest);
    EXPECT_EQ(knife()->getRotation(), 0);
    EXPECT_TRUE(inputOn());
}

INSTANTIATE_TEST_SUITE_P(Steps, KnifeOptionTest, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<KnifeOptionCase>& info) { return std::string(info.param.name); });

TEST_F(KnifeCutTest, ReleaseBeforeTheZoneJumpsHomeSilentlyWithItsTag) {
    openHoneyChilli();
    tick(1.0f);
    const bw::Vec2 rest = knife()->getPosition();
    touchDown(onKnife());
    touchMove(onKnife() + bw::Vec2(-20, 0));
    touchUp(onKnife() + bw::Vec2(-20, 0));
    EXPECT_FALSE(step->isDragging);
    EXPECT_EQ(returns_, 1);
    tick(0.45f);
    EXPECT_NE(knife()->getPosition(), rest);  // still jumping
    tick(0.1f);
    EXPECT_EQ(knife()->getPosition(), rest);
    tick(0.3f);
    EXPECT_EQ(knife()->getTag(), 10);
    EXPECT_EQ(played("knife_cut.mp3"), 0);
    EXPECT_EQ(done_, 0);
}

TEST_F(KnifeCutTest, AKnifeStillJumpingHomeIsNotTaken) {
    openHoneyChilli();
    tick(1.0f);
    const bw::Vec2 rest = knife()->getPosition();
    touchDown(onKnife());
    touchMove(onKnife() + bw::Vec2(-60, -60));
    touchUp(onKnife() + bw::Vec2(-60, -60));
    tick(0.3f);
    touchDown(onKnife());
    EXPECT_FALSE(step->isDragging);
    touchUp(onKnife());
    tick(0.5f);  // the 0.2 s rest after the jump is over
    touchDown(onKnife());
    EXPECT_TRUE(step->isDragging);
    EXPECT_EQ(step->itemHome, rest);
}

TEST_F(KnifeCutTest, OneHitMakesOneCut) {
    openHoneyChilli();
    tick(1.0f);
    ASSERT_TRUE(cut());
    const bw::Rect target = zone();
    for (int i = 0; i < 5; ++i) touchMove(bw::Vec2(target.getMidX() + i, target.getMidY()));
    waitCutOut();
    EXPECT_EQ(step->knifeCut()->cutsMade(), 1);
    EXPECT_EQ(knife()->getTag(), 20);
    EXPECT_EQ(played("knife_cut.mp3"), 1);
}

// The finger that cut was lifted while input was off, so its release never
// reached the step and the hold is still set: the next touch that moves,
// wherever it begins, carries the knife; it can cut, and its release sends
// the knife home.
TEST_F(KnifeCutTest, TheNextTouchThatMovesCarriesAKnifeHeldThroughACut) {
    openHoneyChilli();
    tick(1.0f);
    ASSERT_TRUE(cut());
    touchUp(step->touchPoint);
    waitCutOut();
    ASSERT_TRUE(inputOn());
    const bw::Vec2 rest = knife()->getPosition();
    const bw::Vec2 away = step->S(300, 800);
    touchDown(away);
    EXPECT_EQ(knife()->getPosition(), rest);
    touchMove(away + bw::Vec2(5, -5));
    EXPECT_TRUE(step->isDragging);
    EXPECT_EQ(knife()->getPosition(), away + bw::Vec2(5, -5));
    touchUp(away + bw::Vec2(5, -5));
    EXPECT_FALSE(step->isDragging);
    EXPECT_EQ(returns_, 2);
    tick(0.8f);
    EXPECT_EQ(knife()->getPosition(), rest);

    // Once more: this time the carrying touch meets the zone and cuts.
    ASSERT_TRUE(cut());
    touchUp(step->touchPoint);
    waitCutOut();
    ASSERT_TRUE(inputOn());
    EXPECT_EQ(knife()->getTag(), 30);
    const bw::Rect target = zone();
    touchDown(away);
    for (int i = 1; i <= 40 && inputOn(); ++i) {
        touchMove(away + (bw::Vec2(target.getMidX(), target.getMidY()) - away) * (static_cast<float>(i) / 40.0f));
    }
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(step->knifeCut()->cutsMade(), 3);
    EXPECT_EQ(knife()->getTag(), 40);
}

TEST_F(KnifeCutTest, TheFingerThatCutGoesOnCarryingTheKnife) {
    openHoneyChilli();
    tick(1.0f);
    ASSERT_TRUE(cut());
    tick(1.25f);  // input back 0.1 s after the cut is done, the knife still jumping
    ASSERT_TRUE(inputOn());
    const bw::Vec2 finger = step->S(300, 700);
    touchMove(finger);
    EXPECT_EQ(knife()->getPosition(), finger);
    tick(0.5f);
    EXPECT_EQ(knife()->getPosition(), finger);  // the return no longer pulls it
    touchUp(finger);
    EXPECT_FALSE(step->isDragging);
    tick(0.8f);
    EXPECT_EQ(knife()->getPosition(), step->itemHome);
    EXPECT_EQ(knife()->getTag(), 20);
}

TEST_F(KnifeCutTest, ThreeCutsCountInTheTagAndShowTheirImages) {
    openHoneyChilli();
    tick(1.0f);
    const int tags[] = {20, 30, 40};
    const float pointers[][2] = {{368, 537}, {246, 514}, {474, 516}};
    for (int i = 0; i < 3; ++i) {
        touchDown(onKnife());
        expectPointerAt(step->S(pointers[i][0], pointers[i][1]));
        touchUp(onKnife());
        tick(1.0f);
        ASSERT_TRUE(cut()) << i;
        touchUp(step->touchPoint);
        waitCutOut();
        EXPECT_EQ(knife()->getTag(), tags[i]);
        EXPECT_EQ(image(egg_), kCutImages[i]);
    }
    EXPECT_EQ(done_, 3);
    EXPECT_EQ(played("knife_cut.mp3"), 3);
    // A tag without a row: no pointer, no zone, no cut.
    touchDown(onKnife());
    EXPECT_FALSE(step->hintHands[1]->isVisible());
    for (int i = 0; i < 20; ++i) touchMove(step->S(560, 260 - 5 * i));
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(step->knifeCut()->cutsMade(), 3);
}

}  // namespace

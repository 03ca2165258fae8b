// Variants of the mechanics that later recipes ask for, each beside the
// baked egg's default: a release that keeps the sounds, an item that is
// never taken itself, a grab without the click, a queue that leaves a drag
// it did not start alone, a liquid pour whose stream starts late, a spoon
// that tilts on its way, egg counts in chosen tags, a stir loop left to
// the continuation; and each recipe step's own touch-ended log.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/sound_helpers.h"
#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/baked_egg/level1_2.h"
#include "recipes/egg_chilli_toast/level4.h"
#include "recipes/egg_chilli_toast/level4_1.h"
#include "recipes/egg_chilli_toast/level4_2.h"
#include "recipes/egg_puff/level5.h"
#include "recipes/egg_puff/level5_1.h"
#include "recipes/egg_puff/level5_2.h"
#include "recipes/egg_puff/levle5_3.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "recipes/masala_egg_curry/level6.h"
#include "recipes/mechanics/mechanics_fixture.h"
#include "recipes/mechanics/pan_step.h"
#include "recipes/omelette_sprout_roll/level2.h"
#include "recipes/omelette_sprout_roll/level2_1.h"
#include "recipes/omelette_sprout_roll/level2_2.h"

namespace {

// Each test here has the same course: a build lambda hands a small test step to openReady, finger
// touches and clock ticks drive it, and the test then reads sprites, drag state and sounds. One
// mechanic is changed at a time, and parameter tables place the changed setting beside the default
// with the outcome expected of each. The helpers reach through step, so they can be called only
// once a step is open. The log tests at the end open the real recipe scenes instead.
class VariantTest : public MechanicsTest {
protected:
    // Queue items are numbered from 1, so the single item a test adds is item(1).
    bw::Sprite* item(int i) const { return step->items[static_cast<std::size_t>(i)]; }
    // Down on the node, a few moves towards the point, up there.
    void dragAway(const bw::Vec2& from, const bw::Vec2& to) {
        // The float divisor matters: with integer division the first three moves would stay at the
        // start. From (0,0) to (100,200) the moves are (25,50), (50,100), (75,150) and (100,200),
        // so the finger is already at the end point when it lifts.
        touchDown(from);
        for (int i = 1; i <= 4; ++i) touchMove(from + (to - from) * (i / 4.0f));
        touchUp(to);
    }
    // A release here lands outside the drop target, which is how the tests get a missed drop.
    bw::Vec2 farFromThePan() const { return step->S(700, 950); }
};

// --- Queue ---

struct ReleaseCase {
    // Also the suffix of the generated test name, so it has to be unique in its table and made of
    // letters, digits or underscores.
    const char* name;
    bool stopsSounds;
};
const ReleaseCase kReleaseCases[] = {{"StopsEverySound", true}, {"KeepsTheSizzle", false}};

// VariantTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ReleaseTest : public VariantTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, AMissedDropStopsTheSoundsOnlyWhenTheQueueSaysSo) {
    // The lambda captures nothing and can still read the case, because GetParam() is static.
    openReady([](MechanicsTestStep& s) {
        QueueDef queue = defaultQueueDef();
        queue.releaseStopsSounds = GetParam().stopsSounds;
        buildPanStep(s, {plainItem()}, queue);
    });
    lightStove();
    // The test starts the loop itself, so the outcome depends on the release alone and not on an
    // item that happens to sizzle.
    playEffectLooping("fry_donut.mp3");
    dragAway(item(1)->getPosition(), farFromThePan());
    // Checked before any time passes: the sounds stop with the release, not when the item arrives
    // home.
    EXPECT_EQ(sounding("fry_donut.mp3"), !GetParam().stopsSounds);
    tick(0.8f);
    EXPECT_EQ(item(1)->getPosition(), step->itemHome);  // home either way
    EXPECT_EQ(item(1)->getLocalZOrder(), 5);
}

INSTANTIATE_TEST_SUITE_P(Variants, ReleaseTest, ::testing::ValuesIn(kReleaseCases),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

struct GrabCase {
    const char* name;
    // takeable and click go into the item definition; taken and clicks are what the grab should
    // then show. NeverTaken keeps the click switched on and still expects none, so the click
    // depends on the item really being taken.
    bool takeable;
    bool click;
    bool taken;
    int clicks;
};
const GrabCase kGrabCases[] = {
    {"BakedEgg", true, true, true, 1},
    {"WithoutTheClick", true, false, true, 0},
    {"NeverTaken", false, true, false, 0},
};

class GrabTest : public VariantTest, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(GrabTest, AGrabTakesTheItemAndClicksAsItsDefinitionSays) {
    openReady([](MechanicsTestStep& s) {
        buildPanStep(s, {[](MechanicsTestStep& st) {
                         // Starts from the plain item and changes two fields, so any difference
                         // between the cases comes from those two.
                         ItemDef def = plainItem()(st);
                         def.takeable = GetParam().takeable;
                         def.clickAtGrab = GetParam().click;
                         return def;
                     }});
    });
    lightStove();
    // Drops what was recorded while the stove was lit, so the clicks counted below belong to the
    // grab.
    clearSounds();
    // The finger is never lifted: both checks are about the moment of the grab.
    touchDown(item(1)->getPosition());
    EXPECT_EQ(step->isDragging, GetParam().taken);
    EXPECT_EQ(played("playSound.mp3"), GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Variants, GrabTest, ::testing::ValuesIn(kGrabCases),
                         [](const ::testing::TestParamInfo<GrabCase>& info) { return info.param.name; });

// A spoon held while the queue's last item is still its itemIndex: the
// queue must not drag that item along.
TEST_F(VariantTest, TheQueueLeavesADragItDidNotStartAlone) {
    openReady([](MechanicsTestStep& s) {
        buildPanStep(s, {plainItem()});
        auto* spoon = bw::Sprite::create("SP2_spoon1.png");
        spoon->setPosition(s.S(600, 300));
        s.addChild(spoon, 1);
        SpoonTransferDef def;
        def.spoon = spoon;
        def.spoonfuls = {SpoonfulDef{atS(404, 689), nullptr, nullptr}};
        s.addSpoonTransfer(def);
        // Sprites made inside the build lambda are handed to the test body through layers, and the
        // index there is the order of the pushes.
        s.layers.push_back(spoon);
    });
    lightStove();
    // A missed drop first, so the queue has had a drag of its own and its item is back at rest,
    // still waiting as item 1.
    dragAway(item(1)->getPosition(), farFromThePan());
    tick(1);
    ASSERT_EQ(step->itemIndex, 1);
    const bw::Vec2 itemAt = item(1)->getPosition();
    // Set by hand instead of being played through, which leaves itemIndex at 1 while the spoon is
    // the thing being dragged.
    step->subStep = 2;
    bw::Sprite* spoon = step->layers[0];
    dragAway(spoon->getPosition(), step->S(500, 200));
    // An item dragged along would have moved, and one sent home on the release would have an
    // action running, so both are checked.
    EXPECT_EQ(item(1)->getPosition(), itemAt);
    EXPECT_EQ(item(1)->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(inputOn());
}

// --- Liquid pour ---

struct StreamCase {
    const char* name;
    // Seconds between the sound and the stream; the sound's own time is the same in both cases.
    float streamDelay;
};
const StreamCase kStreamCases[] = {{"StreamWithTheSound", 0}, {"StreamLater", 0.3f}};

class StreamTest : public VariantTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamTest, TheStreamContentAndLayerStartAfterTheDelay) {
    openReady([](MechanicsTestStep& s) {
        s.addStove(defaultStoveDef());
        s.addOilPourAnim();
        s.layers.push_back(s.addPanLayer("SP2_pan_ani0.png", PanLayerStart::kScaleZero));
        IngredientQueue& queue = s.addQueue(defaultQueueDef());
        ItemDef bowl = defaultItemDef();
        bowl.image = "SP2_bowl1.png";
        bowl.content = ContentChild("SP2_bowl3.png");
        LiquidPourDef liquid = defaultLiquidPourDef();
        liquid.panLayer = s.layers[0];
        liquid.streamAnim = s.oilPourAnim;
        liquid.streamDelay = GetParam().streamDelay;
        // With growth and shrinking both one second long, half a second after the start is the
        // halfway point of each.
        liquid.growSeconds = 1;
        liquid.contentShrinkSeconds = 1;
        bowl.use = liquid;
        queue.addItem(bowl);
    });
    lightStove();
    clearSounds();
    ASSERT_TRUE(dropItem(1));
    // The sound with the tilt's end at 0.5 s; the rest from `start`.
    const float start = 0.5f + GetParam().streamDelay;
    float now = 0;
    // Takes times counted from the drop and ticks only the difference, so the calls must come in
    // rising order. With the delay they are 0.45, 0.55, 0.85, 1.3 and 1.9 s; without it the third
    // falls on 0.55 again and ticks practically nothing.
    auto at = [&](float t) {
        tick(t - now);
        now = t;
    };
    at(0.45f);
    EXPECT_FALSE(sounding("pour_milk.mp3"));
    EXPECT_FALSE(step->oilPourAnim->isVisible());
    at(0.55f);
    EXPECT_TRUE(sounding("pour_milk.mp3"));
    // At 0.55 s the sound runs in both cases, but the delayed stream is not due before 0.8 s.
    EXPECT_EQ(step->oilPourAnim->isVisible(), GetParam().streamDelay == 0);
    at(start + 0.05f);
    EXPECT_TRUE(step->oilPourAnim->isVisible());
    at(start + 0.5f);
    // Halfway, the layer has grown from zero to half of scaleMin, while the bowl's content has
    // shrunk from 1 to 0.5.
    EXPECT_NEAR(step->layers[0]->getScale(), 0.5f * step->scaleMin, 0.05f);
    EXPECT_NEAR(step->queue()->contentOf(1)->getScale(), 0.5f, 0.05f);
    // A tenth of a second after the growth is over, the stream has to be hidden again.
    at(start + 1.1f);
    EXPECT_FALSE(step->oilPourAnim->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Variants, StreamTest, ::testing::ValuesIn(kStreamCases),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// --- Spoon transfer ---

struct SpoonCase {
    const char* name;
    bool omelette;  // the omelette step's spoon: click, z 15 / 5, to the finger, tilt on the way, silent
    int clicks;
    int heldZ;
    // Measured on arrival: the baked egg's spoon is still level there, while the omelette's has
    // tilted to -30 on the way.
    float rotationAtDropPoint;
    int whooshes;
    int returnedZ;
};
const SpoonCase kSpoonCases[] = {
    {"BakedEgg", false, 0, 1, 0, 1, 1},
    {"Omelette", true, 1, 15, -30, 0, 5},
};

class SpoonVariantTest : public VariantTest, public ::testing::WithParamInterface<SpoonCase> {};

TEST_P(SpoonVariantTest, GrabTiltSoundAndReturnFollowTheDefinition) {
    openReady([](MechanicsTestStep& s) {
        auto* spoon = bw::Sprite::create("SP2_spoon1.png");
        spoon->setPosition(s.S(600, 300));
        s.addChild(spoon, 1);
        auto* content = bw::Sprite::create("SP2_spoon2.png");
        spoon->addChild(content, 1);
        content->setVisible(false);
        SpoonTransferDef def;
        // Nothing in this test moves the step on, so the spoon has to belong to the stage the step
        // opens in.
        def.subStep = 0;
        def.spoon = spoon;
        def.spoonContent = content;
        def.spoonfuls = {SpoonfulDef{atS(404, 689), nullptr, nullptr}};
        if (GetParam().omelette) {
            def.clickAtGrab = true;
            def.heldZOrder = 15;
            def.toFingerAtGrab = true;
            def.tilt = -30;
            def.tiltOnApproach = true;
            def.tiltSeconds = 0.5f;
            def.sound.clear();
            def.returnedZOrder = 5;
            def.returnWait = 0.2f;
        }
        s.addSpoonTransfer(def);
        s.layers.push_back(spoon);
    });
    bw::Sprite* spoon = step->layers[0];
    clearSounds();
    // Off the spoon's own position on purpose: a grab at exactly that point could not tell a spoon
    // that jumps to the finger from one that stays put.
    const bw::Vec2 grip = spoon->getPosition() + bw::Vec2(20, 10);
    touchDown(grip);
    EXPECT_EQ(played("playSound.mp3"), GetParam().clicks);
    EXPECT_EQ(spoon->getLocalZOrder(), GetParam().heldZ);
    EXPECT_EQ(spoon->getPosition(), GetParam().omelette ? grip : step->itemHome);
    const bw::Rect zone = step->at(step->spoonTransfer()->def().dropZone);
    // Forty small moves towards the middle of the zone, ending as soon as the drag does. The
    // transfer takes the spoon over inside the zone by itself, so there is no touchUp.
    for (int i = 1; i <= 40 && step->isDragging; ++i) {
        touchMove(grip + (bw::Vec2(zone.getMidX(), zone.getMidY()) - grip) * (i / 40.0f));
    }
    // The times below count from the takeover, so they mean nothing if the zone was never reached.
    ASSERT_FALSE(step->isDragging);
    tick(0.5f);
    EXPECT_NEAR(spoon->getPositionX(), step->S(404, 0).x, 1);
    EXPECT_NEAR(spoon->getRotation(), GetParam().rotationAtDropPoint, 1);
    // 1.1 s after the takeover the spoon must be level again and in its returned z order.
    tick(0.6f);
    EXPECT_EQ(played("whoo_came.mp3"), GetParam().whooshes);
    EXPECT_EQ(spoon->getLocalZOrder(), GetParam().returnedZ);
    EXPECT_EQ(spoon->getRotation(), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, SpoonVariantTest, ::testing::ValuesIn(kSpoonCases),
                         [](const ::testing::TestParamInfo<SpoonCase>& info) { return info.param.name; });

// --- Egg crack ---

TEST_F(VariantTest, EggsCountedInChosenTagsShowTheirLayerByOpacity) {
    openReady([](MechanicsTestStep& s) {
        auto* bowl = bw::Sprite::create("SP2_bowl.png");
        bowl->setPosition(s.S(384, 512));
        s.addChild(bowl);
        auto* dish = bw::Sprite::create("SP2_small_bowl.png");
        dish->setPosition(s.S(641, 742));
        s.addChild(dish);
        EggCrackDef def;
        def.eggDish = dish;
        def.vessel = bowl;
        def.vesselHintNode = bowl;
        // One tag more than there are eggs: the first stands before any drop, and each drop moves
        // on by one, so 10 becomes 20, 30 and then 50.
        def.tags = {10, 20, 30, 50};
        for (int i = 0; i < 3; ++i) {
            auto* egg = bw::Sprite::create("Level_1MoveEgg.png");
            egg->setPosition(130, 100);
            egg->setScale(0.6f);
            dish->addChild(egg, 1);
            def.dishEggs.push_back(egg);
            auto* white = bw::Sprite::create("SP2_egg_1.png");
            white->setPosition(bowl->getPosition());
            // The white is in its place from the start and merely transparent, so the opacity
            // tells whether it has appeared.
            white->setOpacity(0);
            s.addChild(white);
            s.layers.push_back(white);
            def.eggs.push_back(EggDef{atT(266, 393), atT(411, 488), white, nullptr});
        }
        def.freeEgg = bw::Sprite::create("Level_1MoveEgg.png");
        def.freeEgg->setVisible(false);
        s.addChild(def.freeEgg);
        // Pushed after the three whites, which makes it layers[3].
        s.layers.push_back(def.freeEgg);
        s.addEggCrack(def);
        s.subStep = 1;
    });
    bw::Sprite* freeEgg = step->layers[3];
    EXPECT_EQ(freeEgg->getTag(), 10);
    const bw::Rect zone = step->at(step->eggCrack()->def().dropZone);
    const std::vector<int> tagsAfter = {20, 30, 50};
    for (int egg = 0; egg < 3; ++egg) {
        SCOPED_TRACE(egg);
        const bw::Vec2 dish = step->eggCrack()->def().eggDish->getPosition() + bw::Vec2(0, 0);
        // The eggs all lie at (130, 100) inside the dish, so the same point, turned into world
        // coordinates, takes each in turn.
        touchDown(step->eggCrack()->def().eggDish->convertToWorldSpace(bw::Vec2(130, 100)));
        ASSERT_TRUE(step->isDragging);
        // The pointer hint over the bowl node.
        EXPECT_FLOAT_EQ(step->hintHands[1]->getPositionX(), step->S(384, 512).x);
        for (int i = 1; i <= 40 && step->isDragging; ++i) {
            touchMove(dish + (bw::Vec2(zone.getMidX(), zone.getMidY()) - dish) * (i / 40.0f));
        }
        ASSERT_FALSE(step->isDragging);
        // Tag and count change with the drop itself, before any of the crack animation has run.
        EXPECT_EQ(freeEgg->getTag(), tagsAfter[static_cast<std::size_t>(egg)]);
        EXPECT_EQ(step->eggCrack()->eggsDropped(), egg + 1);
        tick(3.5f);
        EXPECT_EQ(step->layers[static_cast<std::size_t>(egg)]->getOpacity(), 255);
        // Brings the wait to 5 s per egg, so the animation is over before the next egg is touched.
        tick(1.5f);
    }
}

// --- Stir ---

struct LoopCase {
    const char* name;
    bool stopsAtEnd;
};
const LoopCase kLoopCases[] = {{"StopsAtTheEnd", true}, {"LeftToTheContinuation", false}};

class StirLoopTest : public VariantTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(StirLoopTest, TheLoopGoesOnUntilWhoeverEndsIt) {
    openReady([](MechanicsTestStep& s) {
        s.addStove(defaultStoveDef());
        IngredientQueue& queue = s.addQueue(defaultQueueDef());
        StirDef stir = defaultStirDef();
        stir.follow = StirDef::Follow::kFree;
        // A single threshold of 3, so the third counted move ends the stir.
        stir.thresholds = {{3, nullptr}};
        stir.loopStopsAtEnd = GetParam().stopsAtEnd;
        // Does nothing on purpose: when the loop is left to the continuation, nobody stops it and
        // it must still be heard at the end.
        stir.continuation = [] {};
        ItemDef spatula = defaultItemDef();
        spatula.image = stir.restImage;
        spatula.use = stir;
        queue.addItem(spatula);
    });
    lightStove();
    // std::get throws if the item's use is not a stir, so a wrongly built item fails here.
    const bw::Rect area = step->at(std::get<StirDef>(step->queue()->item(1).use).countingArea);
    const bw::Vec2 middle(area.getMidX(), area.getMidY());
    touchDown(item(1)->getPosition());
    ASSERT_TRUE(sounding("stir_1.mp3"));
    // The moves go to -5, +5 and -5 beside the middle, so the finger changes place each time and
    // stays close to the middle of the counting area.
    for (int i = 0; i < 3; ++i) touchMove(middle + bw::Vec2(i % 2 ? 5.0f : -5.0f, 0));
    EXPECT_FALSE(step->isDragging);  // the stir has ended
    touchUp(middle);
    EXPECT_EQ(sounding("stir_1.mp3"), !GetParam().stopsAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Variants, StirLoopTest, ::testing::ValuesIn(kLoopCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

// --- The touch-ended log of each recipe step ---

struct TouchLogCase {
    const char* name;
    // A pointer to the scene's static factory, so one test body can open every step in the table.
    bw::Scene* (*createScene)();
    std::vector<std::string> lines;  // for a release at (650.75, 120.25)
};

// The steps print the same point with different precision: six decimals, two, or none, where
// 650.75 rounds to 651 and 120.25 to 120.
const char* const kPlain = "Vec2(650.750000,120.250000)";
const char* const kTwoDecimals = "Vec2(650.75,120.25)";
const char* const kWhole = "Vec2(651,120)";
const char* const kTempPoint = "tempPoint: X= 0.000000  and  Y=0.000000";  // nothing writes tempPoint

const TouchLogCase kTouchLogCases[] = {
    {"Level1", &Level1::createScene, {"Vec2(650.750000*scaleX,120.250000*scaleY)"}},
    {"Level1_1", &Level1_1::createScene, {"Vec2(650.750000*scaleX,120.250000*scaleY)"}},
    {"Level1_2", &Level1_2::createScene, {kPlain}},
    {"Level2", &Level2::createScene, {kPlain}},
    {"Level2_1", &Level2_1::createScene, {kPlain, kTempPoint}},
    {"Level2_2", &Level2_2::createScene, {kTwoDecimals, "tempPoint:X=0.00andY=0.00"}},
    {"Level3", &Level3::createScene, {kTwoDecimals}},
    {"Level3_1", &Level3_1::createScene, {kWhole}},
    {"Level3_2", &Level3_2::createScene, {kWhole}},
    {"Level4", &Level4::createScene, {kPlain, kTempPoint}},
    {"Level4_1", &Level4_1::createScene, {kPlain}},
    {"Level4_2", &Level4_2::createScene, {kPlain, kTempPoint}},
    {"Level5", &Level5::createScene, {kPlain}},
    {"Level5_1", &Level5_1::createScene, {kPlain}},
    {"Level5_2", &Level5_2::createScene, {"Vec2(651*scaleX,120*scaleY)"}},
    {"Levle5_3", &Levle5_3::createScene, {kPlain, kTempPoint}},
    {"Level6", &Level6::createScene, {kPlain, kTempPoint}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TouchLogCase. Without it the parameter would be printed as raw bytes.
void PrintTo(const TouchLogCase& c, std::ostream* out) { *out << c.name; }

class TouchLogTest : public MechanicsTest, public ::testing::WithParamInterface<TouchLogCase> {};

TEST_P(TouchLogTest, ATouchEndWritesTheStepsOwnPositionLines) {
    CookingStep* s = openRecipeStep(GetParam().createScene);
    ASSERT_NE(s, nullptr);
    tick(1.05f);
    // A step that does not take touches yet would write no lines, and the comparison would fail
    // for the wrong reason.
    ASSERT_TRUE(s->takesTouches());
    // Capture starts after the scene is open, which keeps whatever opening it logs out of the
    // result.
    bw::startLogCapture();
    tap({650.75f, 120.25f});
    std::vector<std::string> lines;
    for (const std::string& line : bw::capturedLog()) {
        // rfind with position 0 matches only at the start of the line. Other log lines are skipped
        // and the order is kept.
        if (line.rfind("Vec2(", 0) == 0 || line.rfind("tempPoint", 0) == 0) lines.push_back(line);
    }
    // No assertion stands between start and stop, so a failing case cannot leave the capture
    // running for the next test.
    bw::stopLogCapture();
    // The whole list is compared, so an extra line, a missing one or a swapped order fails alike.
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Steps, TouchLogTest, ::testing::ValuesIn(kTouchLogCases),
                         [](const ::testing::TestParamInfo<TouchLogCase>& info) { return info.param.name; });

}  // namespace

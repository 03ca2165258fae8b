// Stir by rubbing: strokes counted by move events over the counting area,
// the threshold stir (the baked egg's first stir), the cross-fade stir (the
// egg puff filling's), turning layers, confinement and clamping, the
// release, and the dough roll.
#include <gtest/gtest.h>

#include "common/sound_helpers.h"
#include "engine/audio/audio_engine.h"
#include "recipes/mechanics/mechanics_fixture.h"
#include "recipes/mechanics/pan_step.h"

namespace {

// Finger points on the baked egg's 768 x 1024 screen: inside the
// confinement box with the spatula over the counting area, inside the box
// beside it, and outside the box.
const bw::Vec2 kOverArea(380, 480);
const bw::Vec2 kOverArea2(420, 470);
const bw::Vec2 kBesideArea(230, 390);
const bw::Vec2 kOutsideBox(650, 750);

class StirTest : public MechanicsTest {
protected:
    // A stove step whose item 1 is the stir tool of `stir`, item 2 a plate;
    // the pan layers of the test are made first and given to `stir` by
    // `wire`.
    void openStir(std::function<void(MechanicsTestStep&, StirDef&)> wire) {
        openReady([wire](MechanicsTestStep& s) {
            buildPanStep(s, {[wire](MechanicsTestStep& st) {
                                 StirDef stir = defaultStirDef();
                                 wire(st, stir);
                                 ItemDef tool = defaultItemDef();
                                 tool.image = "Level_1cf_spatula_1.png";
                                 tool.home = atS(450.889923f, 581.88501f);
                                 tool.use = stir;
                                 return tool;
                             },
                             plainItem()});
        });
        lightStove();
        clearSounds();
    }
    bw::Sprite* tool() const { return step->items[1]; }
    void grab() { touchDown(tool()->getPosition()); }
    // n move events alternating between two points over the area.
    void rub(int n) {
        for (int i = 0; i < n; ++i) touchMove(i % 2 ? kOverArea2 : kOverArea);
    }
    static bool stirLooping() { return sounding("stir_1.mp3"); }
};

TEST_F(StirTest, TheGrabStartsTheLoopAndEachMoveOverTheAreaIsAStroke) {
    openStir([](MechanicsTestStep& s, StirDef& stir) {
        s.layers.push_back(s.addPanLayer("BE1_pan_onion.png", PanLayerStart::kTransparent));
        stir.turningLayers = {s.layers.back()};
        stir.thresholds = {{1000, nullptr}};
    });
    grab();
    EXPECT_TRUE(step->isDragging);
    EXPECT_TRUE(stirLooping());
    EXPECT_NE(step->stirSoundId, 0u);
    EXPECT_NE(step->hintHands[1]->getRotation(), 210);  // no pointer at a target
    rub(5);
    EXPECT_EQ(step->stirCount, 5);
    EXPECT_EQ(image(tool()), "Level_1spatula11.png");
    EXPECT_EQ(tool()->getPosition(), kOverArea);
    // Beside the area: the tool follows, the layers turn, nothing is counted.
    touchMove(kBesideArea);
    EXPECT_EQ(tool()->getPosition(), kBesideArea);
    EXPECT_EQ(step->stirCount, 5);
    EXPECT_FLOAT_EQ(step->layers[0]->getRotation(), 6 * 9);
    // Outside the box the tool stays; over the area it still counts.
    touchMove(kOverArea);
    touchMove(kOutsideBox);
    EXPECT_EQ(tool()->getPosition(), kOverArea);
    EXPECT_EQ(step->stirCount, 7);
    EXPECT_FLOAT_EQ(step->layers[0]->getRotation(), 8 * 9);
}

TEST_F(StirTest, LayersTurnOnlyOnStrokesWhereTheStirSaysSo) {
    openStir([](MechanicsTestStep& s, StirDef& stir) {
        s.layers.push_back(s.addPanLayer("BE1_pan_water.png", PanLayerStart::kScaleZero));
        stir.turningLayers = {s.layers.back()};
        stir.turnOnStrokesOnly = true;
        stir.thresholds = {{1000, nullptr}};
    });
    grab();
    rub(3);
    touchMove(kBesideArea);
    touchMove(kBesideArea + bw::Vec2(5, 0));
    EXPECT_EQ(step->stirCount, 3);
    EXPECT_FLOAT_EQ(step->layers[0]->getRotation(), 27);
}

TEST_F(StirTest, AReleaseStopsItsLoopKeepsTheCountAndLeavesTheTool) {
    openStir([](MechanicsTestStep&, StirDef& stir) { stir.thresholds = {{1000, nullptr}}; });
    grab();
    rub(4);
    const unsigned loop = step->stirSoundId;
    touchUp(kOverArea);
    EXPECT_FALSE(stirLooping());
    EXPECT_EQ(step->stirSoundId, 0u);
    EXPECT_EQ(step->stirCount, 4);
    EXPECT_EQ(image(tool()), "Level_1cf_spatula_1.png");
    EXPECT_EQ(tool()->getLocalZOrder(), 5);
    tick(1);
    EXPECT_EQ(tool()->getPosition(), kOverArea2);
    EXPECT_FALSE(step->hintHands[1]->isVisible());
    // Taken again: a new loop, and the count goes on.
    grab();
    EXPECT_TRUE(stirLooping());
    EXPECT_NE(step->stirSoundId, loop);
    rub(2);
    EXPECT_EQ(step->stirCount, 6);
}

// Mended: a release stopped `stirSoundId` whatever it held; now only the
// loop of a stir under way is stopped.
TEST_F(StirTest, AReleaseWithoutAStirStopsNoEffect) {
    openStir([](MechanicsTestStep&, StirDef& stir) { stir.thresholds = {{1000, nullptr}}; });
    auto* audio = bw::AudioEngine::getInstance();
    const unsigned voice = playEffectLooping("voice 9.mp3");
    audio->clearHistory();
    tap(bw::Vec2(100, 900));
    for (const auto& call : audio->history()) {
        EXPECT_NE(call.kind, bw::AudioEngine::CallKind::kStopEffect);
        EXPECT_NE(call.kind, bw::AudioEngine::CallKind::kStopAllEffects);
    }
    EXPECT_NE(audio->findEffect(voice), nullptr);
}

TEST_F(StirTest, ThresholdStirOfTheBakedEggEndsAtItsLastCount) {
    std::vector<int> reached;
    openStir([&reached](MechanicsTestStep& s, StirDef& stir) {
        for (int count : {100, 150, 200}) {
            stir.thresholds.push_back({count, [&reached, &s, count] { reached.push_back(s.stirCount); }});
        }
    });
    grab();
    rub(99);
    EXPECT_TRUE(reached.empty());
    rub(1);
    EXPECT_EQ(reached, (std::vector<int>{100}));
    rub(99);
    EXPECT_EQ(reached, (std::vector<int>{100, 150}));
    EXPECT_TRUE(step->isDragging);
    rub(1);
    // The end.
    EXPECT_EQ(reached, (std::vector<int>{100, 150, 200}));
    EXPECT_FALSE(step->isDragging);
    EXPECT_EQ(image(tool()), "Level_1cf_spatula_1.png");
    EXPECT_FALSE(stirLooping());
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(burstPositions().back(), step->panSprite->getPosition());
    rub(5);  // further moves of the same touch do nothing
    EXPECT_EQ(step->stirCount, 200);
    const bw::Vec2 restedAt = tool()->getPosition();
    tick(0.85f);
    EXPECT_EQ(step->stirCount, 200);
    tick(1.0f);
    EXPECT_EQ(step->stirCount, 0);
    EXPECT_NEAR(tool()->getPositionY() - restedAt.y, 900 * step->scaleY, 1);
    tick(0.3f);  // +2.1: the next item slides in
    EXPECT_GT(step->items[2]->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(inputOn());
    tick(0.9f);  // +3: TouchOff(3) gives input back
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 0);
    tick(1.05f);  // +4.05
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 1);
    EXPECT_TRUE(step->hintHands[1]->isVisible());
}

// The egg puff filling's cross-fade: ten layers at 255 fade while the cooked
// filling grows from 0; the stir ends at the 183rd stroke.
TEST_F(StirTest, CrossFadeStirOfTheEggPuffFilling) {
    openStir([](MechanicsTestStep& s, StirDef& stir) {
        stir.kind = StirDef::Kind::kCrossFade;
        for (int i = 0; i < 10; ++i) {
            s.layers.push_back(s.addPanLayer("BE1_pan_onion.png", PanLayerStart::kTransparent));
            s.layers.back()->setOpacity(255);
            stir.fadingLayers.push_back(s.layers.back());
        }
        s.layers.push_back(s.addPanLayer("BE1_pan_ani1.png", PanLayerStart::kTransparent));
        stir.resultLayer = s.layers.back();
        stir.fadeFloor = 10;
        stir.continuation = [] {};
    });
    bw::Sprite* result = step->layers.back();
    bw::Sprite* ingredient = step->layers.front();
    grab();
    const struct {
        int strokes;
        int result;
    } marks[] = {{49, 0}, {50, 1}, {100, 52}};
    int done = 0;
    for (const auto& mark : marks) {
        rub(mark.strokes - done);
        done = mark.strokes;
        EXPECT_EQ(result->getOpacity(), mark.result) << mark.strokes;
    }
    EXPECT_EQ(ingredient->getOpacity(), 255 - 50 - 2 * 50);  // 1 a stroke, then 2
    rub(132 - done);
    done = 132;
    EXPECT_EQ(ingredient->getOpacity(), 9);
    rub(182 - done);
    EXPECT_TRUE(step->isDragging);
    EXPECT_LT(result->getOpacity(), 250);
    rub(1);
    EXPECT_FALSE(step->isDragging);
    EXPECT_EQ(step->stirCount, 183);
    EXPECT_EQ(result->getOpacity(), 255);
    EXPECT_EQ(ingredient->getOpacity(), 0);
    EXPECT_FALSE(stirLooping());
}

// The egg chilli toast's stir: the tool stands at the finger minus (30, 80)
// and is set back inside its box by the margins.
TEST_F(StirTest, AClampedToolIsSetBackInsideItsBox) {
    openStir([](MechanicsTestStep&, StirDef& stir) {
        stir.follow = StirDef::Follow::kClamped;
        stir.fingerOffset = {30, 80};
        stir.box = {atS(362, 497), atS(558, 732)};
        stir.thresholds = {{1000, nullptr}};
    });
    grab();
    const struct {
        bw::Vec2 finger;
        bw::Vec2 tool;
    } cases[] = {
        {{500, 650}, {470, 570}},          // inside: the finger minus the offset
        {{100, 650}, {372, 570}},          // left: 362 + 10
        {{700, 650}, {538, 570}},          // right: 558 - 20
        {{500, 300}, {470, 507}},          // below: 497 + 10
        {{500, 900}, {470, 722}},          // above: 732 - 10
        {{50, 1000}, {372, 722}},          // a corner
    };
    for (const auto& c : cases) {
        touchMove(c.finger);
        EXPECT_EQ(tool()->getPosition(), c.tool) << c.finger.x << "," << c.finger.y;
    }
}

// The egg puff dough roll: the pin follows freely; the first stroke while
// the hint shows starts the rolling loop; exactly 100 strokes end it.
TEST_F(StirTest, DoughRollEndsOnItsHundredthStroke) {
    bw::Sprite* dough = nullptr;
    bw::Sprite* knife = nullptr;
    openStir([&dough, &knife](MechanicsTestStep& s, StirDef& stir) {
        stir.kind = StirDef::Kind::kDoughRoll;
        stir.follow = StirDef::Follow::kFree;
        stir.stirringImage.clear();
        dough = s.addPanLayer("BE1_pan_ani1.png", PanLayerStart::kTransparent, false);
        dough->setOpacity(255);
        stir.wobbling = dough;
        stir.rollHint = s.hintHands[4];
        knife = bw::Sprite::create("BE1_plate.png");
        knife->setPosition(300, 300);
        s.addChild(knife);
        stir.nextTool = knife;
        stir.continuation = [] {};
    });
    step->hintHands[4]->setVisible(true);
    grab();
    EXPECT_FALSE(stirLooping());  // not at the grab
    touchMove(kOutsideBox);
    EXPECT_EQ(tool()->getPosition(), kOutsideBox);
    EXPECT_EQ(step->stirCount, 0);
    rub(1);
    EXPECT_TRUE(stirLooping());
    EXPECT_FALSE(step->hintHands[4]->isVisible());
    EXPECT_GT(dough->getNumberOfRunningActions(), 0u);
    rub(98);
    EXPECT_TRUE(step->isDragging);
    EXPECT_EQ(step->stirCount, 99);
    rub(1);
    EXPECT_FALSE(step->isDragging);
    EXPECT_EQ(step->stirCount, 100);
    EXPECT_EQ(soundingEffectCount(), 0u);
    EXPECT_FALSE(inputOn());
    EXPECT_GT(tool()->getNumberOfRunningActions(), 0u);
    const bw::Vec2 pinAt = tool()->getPosition();
    tick(1.5f);
    EXPECT_NEAR(tool()->getPositionY() - pinAt.y, 900 * step->scaleY, 1);
    EXPECT_NEAR(knife->getPositionX(), 300 - 900 * step->scaleX, 1);
}

}  // namespace

// Misplays of the omelette sprout roll's own moves: the roll tapped out of
// turn or off the omelette, an egg let go outside the bowl, a spoonful let go
// outside the omelette. Each costs nothing: the scene stays where it was and
// the recipe can still be finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/stove.h"
#include "recipes/omelette_sprout_roll/level2.h"
#include "recipes/omelette_sprout_roll/level2_1.h"
#include "recipes/omelette_sprout_roll/level2_2.h"
#include "recipes/omelette_sprout_roll/omelette_roll.h"
#include "support/cook_targets.h"
#include "support/game_test.h"
#include "support/omelette_play.h"

namespace {

// Gestures of the omelette step: its first six bring the omelette with the
// sprouts, the seventh puts the stove out, the last two roll.
constexpr std::size_t kUpToSprouts = 6;
constexpr std::size_t kUpToStoveOut = 7;

bw::Vec2 centreOf(const bw::Node* node) {
    const bw::Rect box = cook::worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

class OmeletteMisplayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        cook::launchScreen(768, 1024);
    }

    template <class Step>
    Step* open() {
        Step* step = openScene<Step>();
        cook_.tick(1.05f);
        return step;
    }
    // The first `count` gestures of the step's play.
    bool playFirst(const cook::StepPlay& play, std::size_t count) {
        std::vector<cook::Gesture> first(play.gestures.begin(), play.gestures.begin() + static_cast<long>(count));
        const bool played = cook_.play(first);
        EXPECT_TRUE(played) << cook_.failure();
        return played;
    }
    bool finish(const cook::StepPlay& play, std::size_t from) {
        std::vector<cook::Gesture> rest(play.gestures.begin() + static_cast<long>(from), play.gestures.end());
        const bool played = cook_.play(rest) && cook_.waitUntil([this] { return nextShown(); }, "Next");
        EXPECT_TRUE(played) << cook_.failure();
        return played;
    }
    bool nextShown() const {
        auto* step = cook_.step();
        return step && step->nextButton->isVisible() && step->nextButton->isEnabled();
    }
    int played(const std::string& file) const { return static_cast<int>(timesPlayed(soundsPlayed(), file)); }
    static bool sounding(const std::string& file) {
        const auto effects = bw::AudioEngine::getInstance()->playingEffects();
        return std::any_of(effects.begin(), effects.end(), [&file](const auto& e) { return e.file == file; });
    }

    cook::ScriptedCook cook_;
};

// --- The roll by taps ---

struct RollMisplay {
    const char* name;
    bool stoveOut;       // the stove was put out first
    int goodTaps;        // roll taps the cook made before
    float wait;          // seconds after them (or after the stove) before the misplay
    bw::Vec2 at;         // where the misplaced tap lands (design S)
    int tapsAfter;
    const char* omelette;
};

// The roll area: S(105, 395) to S(285, 536).
const RollMisplay kRollMisplays[] = {
    {"BeforeTheStoveIsOut", false, 0, 0, {195, 465}, 0, "SP2_pan_ani5.png"},
    {"BesideTheRollArea", true, 0, 0, {300, 465}, 0, "SP2_pan_ani5.png"},
    {"BelowTheRollArea", true, 0, 0, {195, 380}, 0, "SP2_pan_ani5.png"},
    {"WhileTheFirstTapSettles", true, 1, 0.5f, {195, 465}, 1, "SP2_pan_ani6_1.png"},
    {"AThirdTap", true, 2, 1.2f, {195, 465}, 2, "SP2_pan_ani8.png"},
};

class RollMisplayTest : public OmeletteMisplayTest, public ::testing::WithParamInterface<RollMisplay> {};

TEST_P(RollMisplayTest, TakesNothing) {
    const RollMisplay& c = GetParam();
    auto* step = open<Level2_2>();
    const cook::StepPlay play = cook::omeletteStep3();
    ASSERT_TRUE(playFirst(play, kUpToSprouts));
    // The stove may be put out: the knob is free again.
    ASSERT_TRUE(cook_.waitUntil([&] { return step->knobSprite->getOpacity() == 255 && cook_.acceptsInput(); },
                                "the knob free"));
    if (c.stoveOut) {
        ASSERT_TRUE(cook_.play(play.gestures[kUpToStoveOut - 1]));
        for (int i = 0; i < c.goodTaps; ++i) ASSERT_TRUE(cook_.play(play.gestures[kUpToStoveOut + i]));
    }
    cook_.tick(c.wait);
    const int bursts = played("particle.mp3");
    const bool nextBefore = step->nextButton->isVisible();

    tap(step->S(c.at.x, c.at.y));
    cook_.tick(1.5f);

    EXPECT_EQ(step->roll()->taps(), c.tapsAfter);
    EXPECT_EQ(textureFileOf(step->panOmelette), c.omelette);
    EXPECT_EQ(played("particle.mp3"), bursts);
    EXPECT_EQ(step->nextButton->isVisible(), nextBefore);
    EXPECT_EQ(step->panRoll->isVisible(), c.tapsAfter == 1);
    // Nothing is lost: the roll can still be made.
    if (c.tapsAfter < 2) finish(play, c.stoveOut ? kUpToStoveOut + static_cast<std::size_t>(c.tapsAfter) : kUpToSprouts);
    EXPECT_EQ(step->roll()->taps(), 2);
}

INSTANTIATE_TEST_SUITE_P(Omelette, RollMisplayTest, ::testing::ValuesIn(kRollMisplays),
                         [](const ::testing::TestParamInfo<RollMisplay>& info) { return info.param.name; });

// --- The egg let go outside the bowl ---

TEST_F(OmeletteMisplayTest, AnEggLetGoOutsideTheBowlGoesBackToTheDish) {
    auto* step = open<Level2_1>();
    ASSERT_TRUE(cook_.waitUntil([&] { return step->hintHands[1]->isVisible() && cook_.acceptsInput(); },
                                "the hand over the dish"));
    clearSounds();
    const bw::Vec2 egg = centreOf(step->dishEgg2);
    drag(egg, step->S(150, 800));
    EXPECT_TRUE(step->freeEgg->isVisible());
    EXPECT_FALSE(step->dishEgg2->isVisible());
    EXPECT_FALSE(step->hintHands[1]->isVisible() && step->hintHands[1]->getPositionX() == step->T(618, 770).x);

    cook_.tick(0.7f);
    EXPECT_FALSE(step->freeEgg->isVisible());
    EXPECT_TRUE(step->dishEgg2->isVisible());
    EXPECT_EQ(step->dishEgg2->getOpacity(), 255);
    EXPECT_EQ(step->freeEgg->getTag(), 10);  // no egg counted
    EXPECT_TRUE(step->hintHands[1]->isVisible());
    EXPECT_FLOAT_EQ(step->hintHands[1]->getPositionX(), step->T(618, 770).x);
    EXPECT_EQ(played("crack_egg.mp3"), 0);
    EXPECT_EQ(step->bowlEgg1->getOpacity(), 0);

    ASSERT_TRUE(finish(cook::omeletteStep2(), 0));
    EXPECT_EQ(step->freeEgg->getTag(), 50);
}

// --- The whisk waits for its turn ---

TEST_F(OmeletteMisplayTest, TheWhiskAtRestBeforeItsTurnIsNotTaken) {
    auto* step = open<Level2_1>();
    const cook::StepPlay play = cook::omeletteStep2();
    constexpr std::size_t kEggs = 3;
    ASSERT_TRUE(playFirst(play, kEggs));
    bw::Sprite* whisk = step->whiskSprite;
    const bw::Vec2 place = step->T(504, 738);
    ASSERT_TRUE(cook_.waitUntil([&] { return whisk->getPosition() == place && whisk->getNumberOfRunningActions() == 0; },
                                "the whisk come down"));
    ASSERT_EQ(step->subStep, 1);
    clearSounds();
    const bw::Vec2 grip = centreOf(whisk);
    touchDown(grip);
    EXPECT_FALSE(step->isDragging);
    touchMove(grip + bw::Vec2(20, -20));
    touchUp(grip + bw::Vec2(20, -20));
    cook_.tick(1);
    EXPECT_EQ(played("stir_1.mp3"), 0);
    EXPECT_EQ(whisk->getPosition(), place);
    EXPECT_FALSE(step->hintHands[1]->isVisible());  // nothing points at the empty dish
    EXPECT_EQ(step->subStep, 2);

    ASSERT_TRUE(finish(play, kEggs));
}

// --- A missed item goes back to where it stood ---

TEST_F(OmeletteMisplayTest, AMissedItemGoesBackToItsDockNotToTheGrabPoint) {
    auto* step = open<Level2_2>();
    const cook::StepPlay play = cook::omeletteStep3();
    ASSERT_TRUE(playFirst(play, 1));  // the stove on
    ASSERT_TRUE(cook_.waitUntilReady(play.gestures[1])) << cook_.failure();
    bw::Sprite* bottle = step->items[1];
    const bw::Vec2 dock = step->S(586.666504f, 716.663208f);
    ASSERT_EQ(bottle->getPosition(), dock);
    for (int miss = 0; miss < 2; ++miss) {
        SCOPED_TRACE(miss);
        const bw::Rect box = cook::worldBox(bottle);
        const bw::Vec2 grip(box.getMinX() + 0.3f * box.size.width, box.getMinY() + 0.7f * box.size.height);
        touchDown(grip);
        ASSERT_TRUE(step->isDragging);
        EXPECT_EQ(bottle->getPosition(), grip);
        EXPECT_EQ(step->itemHome, dock);
        touchMove(grip + bw::Vec2(60, 120));
        touchUp(grip + bw::Vec2(60, 120));
        cook_.tick(0.75f);
        EXPECT_EQ(bottle->getPosition(), dock);
    }
    ASSERT_TRUE(finish(play, 1));
}

// --- The spoonful let go outside the omelette ---

TEST_F(OmeletteMisplayTest, ASpoonfulLetGoOutsideTheOmeletteGoesBackLoaded) {
    auto* step = open<Level2_2>();
    const cook::StepPlay play = cook::omeletteStep3();
    ASSERT_TRUE(playFirst(play, kUpToSprouts - 1));
    bw::Sprite* spoon = step->spoonSprite;
    ASSERT_TRUE(cook_.waitUntil([&] { return step->hintHands[1]->isVisible() && cook_.acceptsInput() &&
                                             spoon->getNumberOfRunningActions() == 0; },
                                "the spoon on the dock"));
    const bw::Vec2 home = spoon->getPosition();
    const bw::Vec2 grip = centreOf(spoon);

    ASSERT_TRUE(sounding("add sprout beans.mp3"));
    drag(grip, step->S(740, 1000));  // away from the pan, above it
    EXPECT_FALSE(step->isDragging);
    EXPECT_TRUE(sounding("add sprout beans.mp3"));  // a miss cuts no voice
    EXPECT_EQ(spoon->getLocalZOrder(), 5);
    EXPECT_TRUE(step->sproutSpoonContent->isVisible());
    EXPECT_FLOAT_EQ(step->sproutContent->getScale(), 0.8f);
    const float bowlContentY = step->sproutContent->getPositionY();

    // Taken again in mid-jump, the spoon is refused, so its home stays put.
    cook_.tick(0.2f);
    ASSERT_GT(spoon->getNumberOfRunningActions(), 0);
    touchDown(spoon->getPosition());
    EXPECT_FALSE(step->isDragging);
    touchMove(spoon->getPosition() + bw::Vec2(40, -40));
    touchUp(spoon->getPosition());
    cook_.tick(0.6f);
    EXPECT_EQ(spoon->getPosition(), home);
    EXPECT_EQ(step->panSprout->getOpacity(), 0);
    EXPECT_TRUE(step->hintHands[1]->isVisible());
    EXPECT_FLOAT_EQ(step->hintHands[1]->getPositionX(), step->S(586.666504f, 0).x);

    // The second try is the spoonful; the bowl gives its load once.
    ASSERT_TRUE(cook_.play(play.gestures[kUpToSprouts - 1])) << cook_.failure();
    cook_.tick(1.5f);
    EXPECT_FLOAT_EQ(step->sproutContent->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(step->sproutContent->getPositionY(), bowlContentY);
    EXPECT_EQ(step->panSprout->getOpacity(), 255);
}

// --- The pepper shaker shows its own images ---

TEST_F(OmeletteMisplayTest, ThePepperShakerGoesHomeWithItsOwnImage) {
    auto* step = open<Level2>();
    const cook::StepPlay play = cook::omeletteStep1();
    constexpr std::size_t kUpToSalt = 6;
    ASSERT_TRUE(playFirst(play, kUpToSalt));
    ASSERT_TRUE(cook_.play(play.gestures[kUpToSalt]));  // the pepper
    std::set<std::string> seen;
    for (int frame = 0; frame < 180; ++frame) {
        seen.insert(textureFileOf(step->items[6]));
        cook_.tickFrames(1);
    }
    EXPECT_EQ(seen.count("mix_herbs_3.png"), 1u);  // it has no shaking image of its own
    EXPECT_EQ(seen.count("pepper_2.png"), 1u);
    EXPECT_EQ(seen.count("mix_herbs_2.png"), 0u);
}

}  // namespace

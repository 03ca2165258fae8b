// A touch the system cancels (a call, the notification shade, the desktop
// window losing focus) in place of the release, at each kind of gesture:
// the held thing goes home as on a release and the cook still finishes the
// step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/egg_puff/level5_1.h"
#include "recipes/egg_puff/level5_2.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "recipes/omelette_sprout_roll/level2_1.h"
#include "support/baked_egg_play.h"
#include "support/egg_puff_play.h"
#include "support/game_test.h"
#include "support/honey_chilli_play.h"
#include "support/omelette_play.h"

namespace {

// Replays a recipe step's script up to one labelled gesture, cancels that gesture partway, and
// then plays the script again from that same gesture to the end. Each table row pairs a scene
// opener with the matching script and the label to look for. Because the cancelled gesture is
// repeated in full, a hold flag left set, or an item left out of reach, would stop the run.
class CancelledTouchTest;

struct CancelledGesture {
    std::string name;
    // Takes the fixture because openScene belongs to it; the opener template fills this in for
    // each scene class.
    std::function<CookingStep*(CancelledTouchTest&)> open;
    std::function<cook::StepPlay()> play;
    std::string label;  // the gesture of the play that is cancelled
    int moves;          // moves (or strokes) before the cancel
};

class CancelledTouchTest : public GameTest, public ::testing::WithParamInterface<std::size_t> {
public:
    // Public, since the free function opener calls it from outside the class.
    template <class Step>
    CookingStep* open() {
        cook::launchScreen(768, 1024);
        return openScene<Step>();
    }
};

template <class Step>
CookingStep* opener(CancelledTouchTest& t) {
    return t.open<Step>();
}

// Scene and script in a row must belong together, and the label must match a gesture of that
// script exactly. The knob row uses 0 moves: its touch is cancelled before the finger slides at
// all.
std::vector<CancelledGesture> cases() {
    return {
        {"QueueItem", opener<Level1>, cook::bakedEggStep1, "oil bottle", 4},
        {"StoveKnob", opener<Level1>, cook::bakedEggStep1, "knob on", 0},
        {"StirTool", opener<Level1>, cook::bakedEggStep1, "first stir", 4},
        {"EggCrack", opener<Level2_1>, cook::omeletteStep2, "first egg", 4},
        {"SpoonTransfer", opener<Level1_1>, cook::bakedEggStep2, "first spoonful", 4},
        {"Knife", opener<Level3>, cook::honeyChilliStep1, "first cut", 4},
        {"CutEggToThePlate", opener<Level3>, cook::honeyChilliStep1, "cut egg", 4},
        {"DippedPiece", opener<Level3_1>, cook::honeyChilliStep2, "dipped piece into the pan", 4},
        {"BatterSpatula", opener<Level3_1>, cook::honeyChilliStep2, "spatula under a fried piece", 4},
        {"SauceSpoon", opener<Level3_2>, cook::honeyChilliStep3, "chilli sauce spoon", 4},
        {"BoiledEgg", opener<Level5_1>, cook::eggPuffStep2, "first boiled egg", 4},
        {"RollingPin", opener<Level5_2>, cook::eggPuffStep3, "roll", 4},
        {"SpreadSpatula", opener<Level5_2>, cook::eggPuffStep3, "first spread", 4},
        {"DoughCover", opener<Level5_2>, cook::eggPuffStep3, "first cover", 4},
    };
}

TEST_P(CancelledTouchTest, EndsTheGestureAsAReleaseAndTheStepCanStillBeFinished) {
    const CancelledGesture c = cases()[GetParam()];
    CookingStep* step = c.open(*this);
    ASSERT_NE(step, nullptr);
    const std::vector<cook::Gesture> play = c.play().gestures;
    // Finds the first gesture with the label. Without a match the index ends at the size of the
    // play, which the assertion below catches before it is used to read the vector.
    std::size_t at = 0;
    while (at < play.size() && play[at].label != c.label) ++at;
    ASSERT_LT(at, play.size()) << "no gesture " << c.label;

    cook::ScriptedCook cook;
    ASSERT_TRUE(cook.play(std::vector<cook::Gesture>(play.begin(), play.begin() + long(at)))) << cook.failure();
    // A copy, so the script keeps the whole gesture for the second run.
    cook::Gesture cancelled = play[at];
    ASSERT_TRUE(cook.play(cancelled.cancelledAfter(c.moves))) << cook.failure();
    // Dragged items and the knob keep separate hold flags; both are checked for every row,
    // whichever of them the gesture uses.
    EXPECT_FALSE(step->isDragging);
    EXPECT_FALSE(step->isKnobTouched);

    // The whole step from the cancelled gesture on.
    ASSERT_TRUE(cook.play(std::vector<cook::Gesture>(play.begin() + long(at), play.end()))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
}

INSTANTIATE_TEST_SUITE_P(Table, CancelledTouchTest, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return cases()[info.param].name; });

}  // namespace

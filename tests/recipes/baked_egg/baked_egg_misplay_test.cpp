// Misplays on the baked egg's steps, each followed by the cook playing the
// rest of the step to its Next button, so a misplay never leaves a step
// that cannot be finished.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/baked_egg/level1_2.h"
#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "popups/ring_alert_extra.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "support/baked_egg_play.h"
#include "support/cook_targets.h"
#include "support/game_test.h"

namespace {

using cook::Gesture;
using cook::ScriptedCook;

// Runs table-driven misplays against three cooking scenes. Each row names a scene, how many of its
// scripted gestures to play first, the misplay and the check that follows it. The parameterized
// test opens the scene, plays that prefix, calls the two lambdas and resumes the same script at
// the gesture where the prefix stopped. One ScriptedCook and one scene serve the whole run, so a
// check must leave the scene where that next gesture can still be made.
enum class Step { kLevel1, kLevel1_1, kLevel1_2 };

struct Misplay {
    // Becomes the suffix of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    Step step;
    // Gestures of the step played first, from its start.
    int played;
    // The misplay, by the cook's finger.
    std::function<void(ScriptedCook&, CookingStep&)> misplay;
    // Runs straight after the misplay and moves the clock itself where it needs to, so its first
    // expectations see the state at the moment of release.
    std::function<void(ScriptedCook&, CookingStep&)> check;
};

// Looks at the centre of the node's box only: an item sliding in counts as on screen once its
// midpoint is inside the visible area, even with an edge still outside.
bool onScreen(const bw::Node* node) {
    const bw::Rect box = cook::worldBox(node);
    const bw::Size size = bw::Director::getInstance()->getVisibleSize();
    return bw::Rect(0, 0, size.width, size.height).containsPoint({box.getMidX(), box.getMidY()});
}

// Searches direct children only and gives null when no alert is up. Ask again after closing an
// alert instead of keeping the old pointer.
RingAlertExtra* alertOn(bw::Node& step) {
    for (bw::Node* child : step.getChildren()) {
        if (auto* alert = dynamic_cast<RingAlertExtra*>(child)) return alert;
    }
    return nullptr;
}

// Gives world coordinates, which is what the cook's down, move and up are fed with throughout the
// table.
bw::Vec2 centreOf(const bw::Node* node) {
    const bw::Rect box = cook::worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

// Builds the script anew on each call, so callers may change the gestures they get. The empty play
// at the end is reached only by a value outside the enum.
cook::StepPlay playOf(Step step) {
    switch (step) {
        case Step::kLevel1: return cook::bakedEggStep1();
        case Step::kLevel1_1: return cook::bakedEggStep2();
        case Step::kLevel1_2: return cook::bakedEggStep3();
    }
    return {};
}

// Finds a gesture of the step's play by its label.
Gesture gestureOf(Step step, const std::string& label) {
    // The range is a member of the temporary play, which keeps that temporary alive for the whole
    // loop. The match goes out as a copy because the play dies on return.
    for (const Gesture& g : playOf(step).gestures) {
        if (g.label == label) return g;
    }
    // A non-fatal failure, since the ASSERT macros return void and cannot be used in a function
    // that returns a Gesture.
    ADD_FAILURE() << "no gesture " << label;
    return {};
}

// Called again for the row count, for each test name and for each test body, so it must give the
// same rows in the same order every time. The lambdas capture nothing and receive the cook and the
// scene as arguments.
std::vector<Misplay> misplays() {
    return {
        {"DropBesideThePanSendsTheItemHomeAndPointsAtItAgain", Step::kLevel1, 1,
         [](ScriptedCook& cook, CookingStep&) {
             Gesture miss = gestureOf(Step::kLevel1, "oil bottle");
             // Only the drop area of the scripted gesture changes; the item and the way it is
             // taken stay those of the real play.
             miss.area = cook::screenArea(600, 250, 20, 20);
             ASSERT_TRUE(cook.play(miss)) << cook.failure();
         },
         [](ScriptedCook& cook, CookingStep& step) {
             auto& level = static_cast<Level1&>(step);
             EXPECT_FALSE(step.isDragging);
             EXPECT_EQ(step.items[1]->getLocalZOrder(), 5);
             EXPECT_FLOAT_EQ(level.panOil->getScale(), 0);
             // The two ticks bracket the pointer's return: at 0.7 s the bottle is home and the
             // hand still hidden, at 0.7 + 0.15 = 0.85 s the hand shows. Changing the delay in the
             // scene means moving both.
             cook.tick(0.7f);
             EXPECT_EQ(step.items[1]->getPosition(), step.itemHome);
             EXPECT_FALSE(step.hintHands[1]->isVisible());
             cook.tick(0.15f);
             EXPECT_TRUE(step.hintHands[1]->isVisible());
             EXPECT_EQ(step.hintHands[1]->getRotation(), 180);
         }},
        {"ShakerLetGoBesideThePanShowsItsRestImageAgain", Step::kLevel1, 7,
         [](ScriptedCook& cook, CookingStep& step) {
             Gesture miss = gestureOf(Step::kLevel1, "mixed herbs shaker");
             miss.area = cook::screenArea(600, 250, 20, 20);
             // Keeps the finger down at the end of the gesture, so the image of the held shaker
             // can be checked before the explicit release below.
             miss.lift = false;
             ASSERT_TRUE(cook.play(miss)) << cook.failure();
             EXPECT_EQ(step.items[7]->getFileName(), "mix_herbs_2.png");
             cook.up(cook::worldBox(step.items[7]).origin);
         },
         [](ScriptedCook&, CookingStep& step) {
             EXPECT_EQ(step.items[7]->getFileName(), "mix_herbs_1.png");
             EXPECT_EQ(static_cast<Level1&>(step).panPepper->getOpacity(), 0);
         }},
        {"EggDroppedBesideThePotGoesBackToTheDish", Step::kLevel1_1, 0,
         [](ScriptedCook& cook, CookingStep&) {
             Gesture miss = gestureOf(Step::kLevel1_1, "first egg");
             miss.area = cook::screenArea(150, 750, 20, 20);
             ASSERT_TRUE(cook.play(miss)) << cook.failure();
         },
         [](ScriptedCook& cook, CookingStep& step) {
             auto& level = static_cast<Level1_1&>(step);
             // The egg is back in the dish by 0.55 s, with the dragged sprite hidden and the
             // dish's own egg shown in its place. The pointer follows within the next 0.1 s.
             cook.tick(0.55f);
             EXPECT_FALSE(level.freeEgg->isVisible());
             EXPECT_TRUE(level.dishEgg1->isVisible());
             EXPECT_EQ(level.dishEgg1->getOpacity(), 255);
             EXPECT_FALSE(level.potEggWhite1->isVisible());
             cook.tick(0.1f);
             EXPECT_TRUE(step.hintHands[1]->isVisible());
         }},
        {"HerbsShakerComesUnderTheFingerAndGoesBackToItsPlace", Step::kLevel1_1, 4,
         [](ScriptedCook& cook, CookingStep& step) {
             auto& level = static_cast<Level1_1&>(step);
             ASSERT_TRUE(cook.waitUntilReady(gestureOf(Step::kLevel1_1, "mixed herbs shaker"))) << cook.failure();
             const bw::Vec2 place = level.herbsSprite->getPosition();
             // Off the shaker's own position on purpose: the shaker must jump to the finger, and a
             // grab that kept the offset between the two would fail the comparison with grip.
             const bw::Vec2 grip = place + bw::Vec2(12, -18);
             cook.down(grip);
             ASSERT_TRUE(step.isDragging);
             EXPECT_EQ(level.herbsSprite->getPosition(), grip);
             // Home is the place from before the jump to the finger. Storing the position after it
             // would send the shaker back 12 to the right and 18 too low.
             EXPECT_EQ(step.itemHome, place);
             EXPECT_EQ(level.herbsSprite->getFileName(), "mix_herbs_2.png");
             cook.move(grip + bw::Vec2(-60, 200));
             cook.up(grip + bw::Vec2(-60, 200));
         },
         [](ScriptedCook& cook, CookingStep& step) {
             auto& level = static_cast<Level1_1&>(step);
             // The pointer stays at the pot until it moves over the shaker.
             auto pointerNear = [&step](float x, float y, int rotation) {
                 bw::Sprite* hand = step.hintHands[1];
                 EXPECT_TRUE(hand->isVisible());
                 EXPECT_FLOAT_EQ(hand->getPositionX(), step.S(x, y).x);
                 EXPECT_NEAR(hand->getPositionY(), step.S(x, y).y, 10.5f);  // its bob
                 EXPECT_EQ(hand->getRotation(), rotation);
             };
             pointerNear(393.983582f, 487.041107f, 210);
             cook.tick(0.5f);
             pointerNear(393.983582f, 487.041107f, 210);
             // Home after its 0.5 s jump, and free to be taken again.
             EXPECT_EQ(level.herbsSprite->getNumberOfRunningActions(), 0);
             cook.tick(0.15f);
             // At 0.5 + 0.15 = 0.65 s the pointer has changed target: it stands 100 above the
             // shaker's place (701.85 against 601.85) and is turned to 180 instead of 210.
             pointerNear(655.553101f, 701.852112f, 180);
             EXPECT_EQ(level.herbsSprite->getPosition(), step.S(655.553101f, 601.852112f));
             // Unlike the shaker of Level1, which returns to mix_herbs_1.png, this one keeps the
             // same image at rest as in the hand.
             EXPECT_EQ(level.herbsSprite->getFileName(), "mix_herbs_2.png");
         }},
        {"HerbsShakerTouchedWhileItJumpsHomeIsNotTaken", Step::kLevel1_1, 4,
         [](ScriptedCook& cook, CookingStep& step) {
             auto& level = static_cast<Level1_1&>(step);
             ASSERT_TRUE(cook.waitUntilReady(gestureOf(Step::kLevel1_1, "mixed herbs shaker"))) << cook.failure();
             const bw::Vec2 place = level.herbsSprite->getPosition();
             cook.down(place);
             cook.move(place + bw::Vec2(-60, 200));
             cook.up(place + bw::Vec2(-60, 200));
             cook.tick(0.2f);
             // Guards the case itself: 0.2 s into the 0.5 s jump the action must still run, or the
             // touch below would meet a resting shaker and prove nothing.
             ASSERT_GT(level.herbsSprite->getNumberOfRunningActions(), 0);
             const bw::Vec2 midAir = level.herbsSprite->getPosition();
             // Aims at the shaker's current position in the air, so the refusal cannot come from
             // the finger simply missing it.
             cook.down(midAir);
             EXPECT_FALSE(step.isDragging);
             cook.move(midAir + bw::Vec2(40, -40));
             cook.up(midAir + bw::Vec2(40, -40));
         },
         [](ScriptedCook& cook, CookingStep& step) {
             auto& level = static_cast<Level1_1&>(step);
             cook.tick(0.6f);
             EXPECT_EQ(level.herbsSprite->getNumberOfRunningActions(), 0);
             // The original place, so the touch in mid-air neither stopped the jump nor moved its
             // end point.
             EXPECT_EQ(level.herbsSprite->getPosition(), step.S(655.553101f, 601.852112f));
         }},
        {"SwipeInTheFirstSecondIsIgnored", Step::kLevel1, 0,
         [](ScriptedCook& cook, CookingStep& step) {
             cook.tick(0.5f);
             const bw::Vec2 knob = centreOf(step.knobSprite);
             cook.down(knob);
             cook.move(knob + bw::Vec2(30, 0));
             cook.up(knob + bw::Vec2(30, 0));
         },
         [](ScriptedCook&, CookingStep& step) {
             EXPECT_EQ(step.knobSprite->getTag(), 21);
             EXPECT_FALSE(step.flameSprite->isVisible());
             // The first item is still parked outside the screen: the ignored swipe did not start
             // the queue either.
             EXPECT_FALSE(onScreen(step.items[1]));
         }},
        {"OvenSwipeInTheFirstSecondIsIgnored", Step::kLevel1_2, 0,
         [](ScriptedCook& cook, CookingStep& step) {
             cook.tick(0.5f);
             const bw::Vec2 dish = centreOf(step.dishSprite);
             cook.down(dish);
             cook.move(dish + bw::Vec2(0, 30));
             cook.up(dish + bw::Vec2(0, 30));
         },
         [](ScriptedCook& cook, CookingStep& step) {
             // With the 0.5 s before the swipe this makes 1.1 s, past the ignored first second, so
             // a swipe that was merely held back and applied late would show up here.
             cook.tick(0.6f);
             EXPECT_EQ(step.dishSprite->getOpacity(), 255);
             EXPECT_FALSE(step.isDishTouched);
         }},
        {"BackKeyDuringTheBakeOpensTheExitAlertAndTheBakeGoesOn", Step::kLevel1_2, 3,
         [](ScriptedCook& cook, CookingStep& step) {
             indexScene = 1;  // inside the game, as the route into the recipe left it
             // The dish's opacity doubles as a progress mark: 255 before the swipe, 252 during the
             // bake, 251 once baked. Checking 252 first confirms that the three gestures played
             // left the bake running.
             EXPECT_EQ(step.dishSprite->getOpacity(), 252);
             bw::Director::getInstance()->getEventDispatcher()->injectKeyReleased(bw::KeyCode::kBack);
             cook.tickFrames(1);
         },
         [](ScriptedCook& cook, CookingStep& step) {
             RingAlertExtra* alert = alertOn(step);
             ASSERT_NE(alert, nullptr);
             EXPECT_EQ(AlertIndexEx, RingAlertExtra::kExitAlert);
             cook.tick(6.2f);
             EXPECT_EQ(step.dishSprite->getOpacity(), 251);  // baked while the alert was up
             // The bake is over, yet input stays off as long as the alert is up; it returns only
             // after the close button is tapped.
             EXPECT_FALSE(cook.acceptsInput());
             const bw::Rect close = cook::worldBox(alert->getCloseButton());
             cook.down({close.getMidX(), close.getMidY()});
             cook.up({close.getMidX(), close.getMidY()});
             ASSERT_TRUE(cook.waitForInput()) << cook.failure();
             EXPECT_EQ(alertOn(step), nullptr);
         }},
        {"ItemStillSlidingInCannotBeTaken", Step::kLevel1, 1,
         [](ScriptedCook& cook, CookingStep& step) {
             bw::Sprite* bottle = step.items[1];
             // Both conditions matter: before the centre is on screen there is nothing to touch,
             // and once the actions end the bottle may be taken.
             ASSERT_TRUE(cook.waitUntil([&] { return onScreen(bottle) && bottle->getNumberOfRunningActions() > 0; },
                                        "the oil bottle sliding in"));
             const bw::Vec2 at = centreOf(bottle);
             cook.down(at);
             cook.move(at + bw::Vec2(-60, -60));
             cook.up(at + bw::Vec2(-60, -60));
         },
         [](ScriptedCook& cook, CookingStep& step) {
             // The index names the last item taken, so it stays 0 until items[1] is really in the
             // hand.
             EXPECT_EQ(step.itemIndex, 0);
             EXPECT_FALSE(step.isDragging);
             ASSERT_TRUE(cook.waitUntil([&] { return step.items[1]->getNumberOfRunningActions() == 0; },
                                        "the bottle at rest"));
             EXPECT_EQ(step.items[1]->getPosition(), step.S(586.666504f, 716.663208f));
         }},
        {"KnobSwipedShortOfItsThresholdStaysOff", Step::kLevel1, 0,
         [](ScriptedCook& cook, CookingStep& step) {
             // Waits out the opening lock, so that only the length of the swipe can be the reason
             // the knob stays off.
             ASSERT_TRUE(cook.waitForInput()) << cook.failure();
             const bw::Vec2 knob = centreOf(step.knobSprite);
             cook.down(knob);
             cook.move(knob + bw::Vec2(1, 0));
             // Each move goes just 1 to the right, although the total reaches 2 and the finger
             // also rises by 5. Neither the sum nor the upward travel may turn the knob.
             cook.move(knob + bw::Vec2(2, 5));
             cook.up(knob + bw::Vec2(2, 5));
         },
         [](ScriptedCook& cook, CookingStep& step) {
             cook.tick(1.5f);
             EXPECT_EQ(step.knobSprite->getTag(), 21);
             EXPECT_EQ(step.knobSprite->getOpacity(), 255);
             EXPECT_FALSE(step.flameSprite->isVisible());
             EXPECT_FALSE(onScreen(step.items[1]));
         }},
        {"ItemTakenBeforeItsVoicePoursOnceWithInputOff", Step::kLevel1, 10,
         [](ScriptedCook& cook, CookingStep& step) {
             // The bowl is taken as soon as it stands still, before its
             // voice (input is on again 3 s after the stir).
             ASSERT_TRUE(cook.play(gestureOf(Step::kLevel1, "tomato puree bowl"))) << cook.failure();
             EXPECT_EQ(step.itemIndex, 10);
         },
         [](ScriptedCook& cook, CookingStep& step) {
             auto& level = static_cast<Level1&>(step);
             // No touch reaches the pouring bowl, and nothing points at it.
             while (level.panPuree->getScale() < step.scaleMin) {
                 // Looked at on every frame, because a single frame with input on would let the
                 // bowl be taken a second time in mid-pour.
                 ASSERT_FALSE(cook.acceptsInput()) << "input on while the puree pours";
                 cook.tickFrames(1);
             }
             EXPECT_FALSE(step.hintHands[1]->isVisible());
             // The water jug comes in once, to its dock.
             ASSERT_TRUE(cook.waitUntilReady(gestureOf(Step::kLevel1, "water jug"))) << cook.failure();
             // The same dock the oil bottle rests at: the queue's items take turns there.
             EXPECT_EQ(step.items[11]->getPosition(), step.S(586.666504f, 716.663208f));
             EXPECT_EQ(step.itemIndex, 10);
         }},
        {"StirStrokesOutsideTheCountingAreaMakeNoProgress", Step::kLevel1, 9,
         [](ScriptedCook& cook, CookingStep&) {
             // The finger inside the box the spatula follows, the spatula
             // short of the counting area.
             Gesture stray = cook::rub("stray stir", cook::nextItem(), cook::tableArea(222, 385, 26, 20), 40);
             ASSERT_TRUE(cook.play(stray)) << cook.failure();
         },
         [](ScriptedCook&, CookingStep& step) {
             auto& level = static_cast<Level1&>(step);
             // Rotation and counting are separate: the 40 strokes turn the onion layer by 9 each,
             // 360 in all, while the count waits for the spatula to be in its area.
             EXPECT_EQ(step.stirCount, 0);
             EXPECT_EQ(level.panTomato->getFileName(), "BE1_pan_tomato.png");
             EXPECT_EQ(level.panOnion->getOpacity(), 255);
             // The moves did arrive: the first stir turns its layers on each.
             EXPECT_FLOAT_EQ(level.panOnion->getRotation(), 9 * 40);
             EXPECT_EQ(step.itemIndex, 9);
         }},
    };
}

class BakedEggMisplayTest : public GameTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The screen size is set before the scene is created, because the table's coordinates are
    // written for 768 by 1024.
    CookingStep* open(Step step) {
        cook::launchScreen(768, 1024);
        switch (step) {
            case Step::kLevel1: return openScene<Level1>();
            case Step::kLevel1_1: return openScene<Level1_1>();
            case Step::kLevel1_2: return openScene<Level1_2>();
        }
        return nullptr;
    }
};

TEST_P(BakedEggMisplayTest, IsHandledAndTheStepCanStillBeFinished) {
    // Copies the row: the vector is a temporary that is gone after this statement, so a reference
    // into it would dangle.
    const Misplay m = misplays()[GetParam()];
    CookingStep* step = open(m.step);
    ASSERT_NE(step, nullptr);
    ScriptedCook cook;
    const auto play = playOf(m.step).gestures;
    ASSERT_TRUE(cook.play(std::vector<Gesture>(play.begin(), play.begin() + m.played))) << cook.failure();

    // A failed ASSERT inside a lambda leaves only that lambda, so the check and the rest of the
    // play still run after it.
    m.misplay(cook, *step);
    m.check(cook, *step);

    // The rest of the step, from where the misplay left it.
    ASSERT_TRUE(cook.play(std::vector<Gesture>(play.begin() + m.played, play.end()))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
}

// The parameter is a row index, so a new row in the table becomes a test with no change here. The
// rows are built at registration, before any scene exists, so engine calls belong inside the
// lambdas.
INSTANTIATE_TEST_SUITE_P(Table, BakedEggMisplayTest, ::testing::Range<std::size_t>(0, misplays().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return misplays()[info.param].name; });

}  // namespace

// Misplays on the boiled egg cut and the sauce step, each followed by the
// cook playing the rest of the step to its Next button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "support/cook_targets.h"
#include "support/game_test.h"
#include "support/honey_chilli_play.h"

namespace {

using cook::Gesture;
using cook::ScriptedCook;

// Runs a table of wrong gestures against two cooking steps and checks that each step can still be
// finished. A row says which step to open, how many scripted gestures come first, and a function
// that makes the misplay and checks what it leaves. The one test body plays the gestures before
// the split, calls that function, then plays the gestures after it up to the Next button. The
// row's function must therefore leave the step where the next scripted gesture can begin.
enum class Step { kLevel3, kLevel3_2 };

// The name becomes the end of the test's name, so it has to be unique and made of characters gtest
// accepts there.
struct Misplay {
    std::string name;
    Step step;
    // This is a split index into the step's gesture list: with 3, gestures 0 to 2 run before the
    // misplay and the rest after it. It must not exceed the length of the list.
    int played;  // gestures of the step played first
    // It gets the base type, and a row that needs the concrete step casts down according to its
    // own step value. An ASSERT in here leaves just this function, not the test body.
    std::function<void(ScriptedCook&, CookingStep&)> misplayAndCheck;
};

bw::Vec2 centreOf(const bw::Node* node) {
    const bw::Rect box = cook::worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

// A hidden hand fails wherever it stands. The x must match almost exactly, while y may be up to
// ten units off either way, the extra 0.01 taking up float rounding.
bool pointerNear(const CookingStep& step, const bw::Vec2& p) {
    const bw::Sprite* hand = step.hintHands[1];
    return hand->isVisible() && std::abs(hand->getPositionX() - p.x) < 0.01f &&
           std::abs(hand->getPositionY() - p.y) <= 10.01f;
}

// Both conditions matter: the rows read the knife's home position straight after this, and a
// position read during a running action would be a passing one.
bool waitKnifeAtRest(ScriptedCook& cook, const CookingStep& step) {
    return cook.waitUntil([&] { return cook.acceptsInput() && step.knifeSprite->getNumberOfRunningActions() == 0; },
                          "the knife at rest");
}

// Looks the loop up by file name among the effects now playing, so it tells whether the sound is
// still running, not whether it was ever started.
bool stirLoopSounding() {
    for (const auto& effect : bw::AudioEngine::getInstance()->playingEffects()) {
        if (effect.file == "stir_1.mp3") return true;
    }
    return false;
}

// Built on first use, so the table exists when the suite is instantiated during static
// initialisation. The tests take row numbers as parameters and look up both the name and the row
// here.
const std::vector<Misplay>& misplays() {
    static const std::vector<Misplay> table = {
        {"TheEggTakesNothingWhileTheKnifeCuts", Step::kLevel3, 0,
         [](ScriptedCook& cook, CookingStep& step) {
             // The cast relies on the row's step value, which decides the type of scene the test
             // opens.
             auto& s = static_cast<Level3&>(step);
             ASSERT_TRUE(cook.waitForInput()) << cook.failure();
             const bw::Vec2 egg = s.eggSprite->getPosition();
             cook.down(centreOf(s.eggSprite));
             cook.move(centreOf(s.eggSprite) + bw::Vec2(0, 200));
             cook.up(centreOf(s.eggSprite) + bw::Vec2(0, 200));
             EXPECT_FALSE(s.isDragging);
             EXPECT_EQ(s.eggSprite->getPosition(), egg);
             EXPECT_EQ(s.eggSprite->getFileName(), "HC1_egg_1.png");
         }},
        {"AKnifeLetGoShortOfTheZoneComesBackWithThePointer", Step::kLevel3, 1,
         [](ScriptedCook& cook, CookingStep& step) {
             ASSERT_TRUE(waitKnifeAtRest(cook, step)) << cook.failure();
             const bw::Vec2 home = step.knifeSprite->getPosition();
             const bw::Vec2 at = centreOf(step.knifeSprite);
             cook.down(at);
             cook.move(at + bw::Vec2(-40, 40));
             cook.up(at + bw::Vec2(-40, 40));
             // The tag is 20 after the first cut and grows by 10 with each further one, so an
             // unchanged 20 shows that the failed drag was not counted as a cut.
             EXPECT_EQ(step.knifeSprite->getTag(), 20);
             cook.tick(0.52f);
             const bw::Vec2 then = step.knifeSprite->getPosition();
             // The pointer is compared with where the knife is at this moment, not with home,
             // which is checked 0.3 s later.
             EXPECT_TRUE(pointerNear(step, then + bw::Vec2(0, 100 * step.scaleY)));
             cook.tick(0.3f);
             EXPECT_EQ(step.knifeSprite->getPosition(), home);
             EXPECT_EQ(step.knifeSprite->getTag(), 20);
         }},
        {"AfterACutADragFromAnywhereCarriesTheKnife", Step::kLevel3, 1,
         [](ScriptedCook& cook, CookingStep& step) {
             ASSERT_TRUE(waitKnifeAtRest(cook, step)) << cook.failure();
             const bw::Vec2 home = step.knifeSprite->getPosition();
             const bw::Vec2 away = step.S(150, 850);
             // The row proves something only if the finger goes down off the knife, so a point
             // inside its box stops the row here.
             ASSERT_FALSE(cook::worldBox(step.knifeSprite).containsPoint(away));
             cook.down(away);
             cook.move(away + bw::Vec2(10, -10));
             EXPECT_TRUE(step.isDragging);
             // The knife lands exactly on the finger, with no offset kept from where the drag
             // began.
             EXPECT_EQ(step.knifeSprite->getPosition(), away + bw::Vec2(10, -10));
             cook.up(away + bw::Vec2(10, -10));
             cook.tick(0.8f);
             EXPECT_EQ(step.knifeSprite->getPosition(), home);
             EXPECT_EQ(step.knifeSprite->getTag(), 20);
         }},
        {"AfterTheThirdCutTheKnifeGetsNoPointer", Step::kLevel3, 3,
         [](ScriptedCook& cook, CookingStep& step) {
             cook.tick(1.8f);
             EXPECT_EQ(step.knifeSprite->getOpacity(), 254);
             EXPECT_FALSE(step.hintHands[1]->isVisible());
         }},
        {"TheEggLetGoAwayFromThePlateJumpsBackAndTheSwipeComesBack", Step::kLevel3, 3,
         [](ScriptedCook& cook, CookingStep& step) {
             auto& s = static_cast<Level3&>(step);
             // The three cuts are done, but the plating opens after a hand-over, so the row has to
             // wait for the sub-step as well as for input.
             ASSERT_TRUE(cook.waitUntil([&] { return cook.acceptsInput() && s.subStep == Level3::kPlating; },
                                        "the plating"))
                 << cook.failure();
             const bw::Vec2 home = s.eggSprite->getPosition();
             cook.down(centreOf(s.eggSprite));
             // A touch swaps the egg's picture from HC1_egg_5.png to HC1_egg_6.png, and the
             // release away from the plate must swap it back.
             EXPECT_EQ(s.eggSprite->getFileName(), "HC1_egg_6.png");
             EXPECT_FALSE(s.hintHands[2]->isVisible());
             cook.move(s.S(150, 150));
             cook.up(s.S(150, 150));
             cook.tick(0.3f);
             EXPECT_EQ(s.hintHands[2]->getNumberOfRunningActions(), 1);  // the wait for the swipe
             cook.tick(0.5f);
             EXPECT_EQ(s.eggSprite->getPosition(), home);
             EXPECT_EQ(s.eggSprite->getFileName(), "HC1_egg_5.png");
             EXPECT_EQ(s.eggSprite->getOpacity(), 255);
             // The swipe may be showing or between two showings at this moment, so a pending
             // action counts as well as a visible hand.
             EXPECT_TRUE(s.hintHands[2]->isVisible() || s.hintHands[2]->getNumberOfRunningActions() > 0);
         }},
        {"AMissedSpoonStaysLoadedAndTheBowlShrinksOnce", Step::kLevel3_2, 6,
         [](ScriptedCook& cook, CookingStep& step) {
             auto& s = static_cast<Level3_2&>(step);
             bw::Sprite* spoon = s.spoons[1];
             // The spoon must be still and its bowl fully opaque, as the home position is read
             // next.
             ASSERT_TRUE(cook.waitUntil([&] { return cook.acceptsInput() && spoon->getNumberOfRunningActions() == 0 &&
                                                     s.items[Level3_2::kFirstSauce]->getOpacity() == 255; },
                                        "the chilli sauce due"))
                 << cook.failure();
             const bw::Vec2 home = spoon->getPosition();
             cook.down(centreOf(spoon));
             EXPECT_TRUE(s.spoonContents[1]->isVisible());
             EXPECT_FLOAT_EQ(s.sauceContents[1]->getScale(), 0.8f);
             cook.move(centreOf(spoon) + bw::Vec2(-30, 0));
             // The centre is worked out anew here, after the move, so the release point depends on
             // where the spoon is by then.
             cook.up(centreOf(spoon));
             cook.tick(0.85f);
             EXPECT_EQ(spoon->getPosition(), home);
             EXPECT_TRUE(s.spoonContents[1]->isVisible());
             EXPECT_TRUE(pointerNear(s, s.items[Level3_2::kFirstSauce]->getPosition() + bw::Vec2(0, 100 * s.scaleY)));
             cook.down(centreOf(spoon));
             // The spoon is still loaded, so taking it again must not shrink the bowl further: a
             // second factor of 0.8 would give 0.64.
             EXPECT_FLOAT_EQ(s.sauceContents[1]->getScale(), 0.8f);
             cook.up(centreOf(spoon));
             cook.tick(0.1f);
         }},
        {"TheSauceBowlItselfTakesNothing", Step::kLevel3_2, 6,
         [](ScriptedCook& cook, CookingStep& step) {
             auto& s = static_cast<Level3_2&>(step);
             // The sauce is carried by its spoon, so a drag that starts on the bowl must move
             // nothing.
             bw::Sprite* bowl = s.items[Level3_2::kFirstSauce];
             ASSERT_TRUE(cook.waitUntil([&] { return cook.acceptsInput() && bowl->getOpacity() == 255; },
                                        "the chilli sauce due"))
                 << cook.failure();
             const bw::Vec2 at = bowl->getPosition();
             cook.down(at);
             cook.move(at + bw::Vec2(-50, -50));
             EXPECT_FALSE(s.isDragging);
             EXPECT_EQ(bowl->getPosition(), at);
             cook.up(at + bw::Vec2(-50, -50));
         }},
        {"ASpatulaLetGoMidStirStaysAndTheCountGoesOn", Step::kLevel3_2, 10,
         [](ScriptedCook& cook, CookingStep& step) {
             auto& s = static_cast<Level3_2&>(step);
             Gesture part = cook::rub("part of the first stir", cook::nextItem(), cook::nextItemRubArea(), 30);
             ASSERT_TRUE(cook.play(part)) << cook.failure();
             const int strokes = s.stirCount;
             EXPECT_GT(strokes, 0);
             // The first stir is complete at 183 strokes, so a count between 0 and 183 shows that
             // the spatula was let go partway.
             EXPECT_LT(strokes, 183);
             EXPECT_FALSE(stirLoopSounding());
             const bw::Vec2 left = s.items[Level3_2::kFirstStir]->getPosition();
             EXPECT_EQ(s.items[Level3_2::kFirstStir]->getFileName(), "Level_1spatula11.png");
             cook.tick(1.0f);
             // Unlike the knife and the spoon, which jump home, the spatula stays where it was
             // dropped, with the same picture.
             EXPECT_EQ(s.items[Level3_2::kFirstStir]->getPosition(), left);
             EXPECT_EQ(s.items[Level3_2::kFirstStir]->getFileName(), "Level_1spatula11.png");
             EXPECT_FALSE(s.hintHands[1]->isVisible());
             // The count must survive the pause, as the rest of the play stirs on from it.
             EXPECT_EQ(s.stirCount, strokes);
         }},
    };
    return table;
}

// Anything other than kLevel3 gets the third step's play, so a new enumerator needs its own case
// here and where the test opens the scene.
cook::StepPlay playOf(Step step) {
    return step == Step::kLevel3 ? cook::honeyChilliStep1() : cook::honeyChilliStep3();
}

class HoneyChilliMisplayTest : public GameTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(HoneyChilliMisplayTest, IsHandledAndTheStepCanStillBeFinished) {
    const Misplay& m = misplays()[GetParam()];
    cook::launchScreen(768, 1024);
    // The casts give both branches one type, which the conditional operator needs, since pointers
    // to two sibling classes do not convert to each other.
    CookingStep* step = m.step == Step::kLevel3 ? static_cast<CookingStep*>(openScene<Level3>())
                                                : static_cast<CookingStep*>(openScene<Level3_2>());
    ASSERT_NE(step, nullptr);
    ScriptedCook cook;
    // The gestures are held by value, so they outlive the temporary play that they come from.
    const auto play = playOf(m.step).gestures;
    ASSERT_TRUE(cook.play(std::vector<Gesture>(play.begin(), play.begin() + m.played))) << cook.failure();
    m.misplayAndCheck(cook, *step);
    // Goes on from the same split, so no gesture is skipped or repeated around the misplay.
    ASSERT_TRUE(cook.play(std::vector<Gesture>(play.begin() + m.played, play.end()))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
}

// The upper end of the range is exclusive, so the parameters run from 0 to the last row.
INSTANTIATE_TEST_SUITE_P(Table, HoneyChilliMisplayTest, ::testing::Range<std::size_t>(0, misplays().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return misplays()[info.param].name; });

}  // namespace

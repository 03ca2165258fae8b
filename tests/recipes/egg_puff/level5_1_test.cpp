// The boiled egg cutting step: both eggs cut and served by the scripted
// cook, and the board transfer's misplays, each followed by the rest of the
// step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/egg_puff/level5_1.h"
#include "support/cook_targets.h"
#include "support/egg_puff_play.h"
#include "support/game_test.h"

namespace {

// Opens the cutting step by its route and plays it with a scripted cook, either straight through
// or with one misplay in the middle. A misplay test plays some gestures, does the wrong one, lets
// the scene settle, checks it, and then resumes the script at the gesture that was missed. That
// last part shows that the step can still be finished. The members are public because the lambdas
// in the misplay table call them from outside the class.
class Level5_1Test : public GameTest {
public:
    Level5_1* open() {
        cook::launchScreen(768, 1024);
        javaCalls();
        step = followRoute<Level5_1>(&ScreenManager::onKiv_level5_1);
        return step;
    }
    // Node positions are relative to the parent, while the cook's finger works in world space. The
    // node must therefore have a parent.
    bw::Vec2 world(bw::Node* node) const { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // A finger from the node's place to a point, let go there.
    void dragAndLift(bw::Node* node, const bw::Vec2& to) {
        // Read once before the press, because the node may follow the finger and would shift the
        // start of the path.
        const bw::Vec2 from = world(node);
        cook.down(from);
        // Ten equal moves, the last exactly on the target: a drag of 300 units goes in moves of
        // 30. The cast to float keeps i / 10 from being an integer division, which would give 0 up
        // to the last move.
        for (int i = 1; i <= 10; ++i) cook.move(from + (to - from) * (float(i) / 10));
        cook.up(to);
    }
    bool restOfStep(std::size_t fromGesture) {
        // Held in a local so that both iterators below come from the same vector. fromGesture must
        // not exceed its size.
        const std::vector<cook::Gesture> all = cook::eggPuffStep2().gestures;
        return cook.play(std::vector<cook::Gesture>(all.begin() + long(fromGesture), all.end())) &&
               cook.waitForNext();
    }
    // Null until open() has run, so each test opens the step before using it.
    Level5_1* step = nullptr;
    cook::ScriptedCook cook;
};

TEST_F(Level5_1Test, BothEggsAreCutAndServed) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(cook::eggPuffStep2().gestures)) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();
    const auto played = soundsPlayed();
    EXPECT_EQ(timesPlayed(played, "use knife to cut egg.mp3"), 1);
    EXPECT_EQ(timesPlayed(played, "knife_cut.mp3"), 3);  // two cuts, the first egg served
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadChartboost()"}));
    EXPECT_TRUE(step->servedEgg1->isVisible());
    EXPECT_TRUE(step->servedEgg2->isVisible());
    EXPECT_FALSE(step->boardEgg->isVisible());
    EXPECT_FALSE(step->dragEgg->isVisible());
    EXPECT_FALSE(step->items[1]->isVisible());
    EXPECT_FALSE(step->items[2]->isVisible());
    // The misplays below expect 255 while the knife's work is still to be done; 254 is the value
    // left at the end. The difference cannot be seen on screen, hence the exact comparison.
    EXPECT_EQ(step->knifeSprite->getOpacity(), 254);
    EXPECT_EQ(step->knifeSprite->getTag(), 10);
    EXPECT_FALSE(step->hintHands[1]->isVisible());
}

// The second egg can be taken first; the first one then goes to the first
// place on the serving plate all the same.
TEST_F(Level5_1Test, TheEggsCanBeTakenInEitherOrder) {
    ASSERT_NE(open(), nullptr);
    std::vector<cook::Gesture> play = cook::eggPuffEggCut(2);
    for (cook::Gesture& g : cook::eggPuffEggCut(1)) play.push_back(std::move(g));
    ASSERT_TRUE(cook.play(play)) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();
    EXPECT_TRUE(step->servedEgg1->isVisible());
    EXPECT_TRUE(step->servedEgg2->isVisible());
}

struct Misplay {
    const char* name;
    std::size_t before;  // gestures of the step played first
    // Gets the fixture for its finger and the step for the nodes to drag.
    std::function<void(Level5_1Test&, Level5_1&)> misplay;
    std::function<void(Level5_1&)> check;  // right after the misplay has settled
};

class Level5_1MisplayTest : public Level5_1Test, public ::testing::WithParamInterface<Misplay> {};

// The number in each row is also the index of the gesture being spoiled: 0 brings a whole egg to
// the board, 1 is the knife's cut, 2 takes the cut egg off the board. The last row also uses 1,
// since it needs an egg lying there uncut.
const Misplay kMisplays[] = {
    {"WholeEggLetGoShortJumpsBackToItsPlace", 0,
     [](Level5_1Test& t, Level5_1& s) { t.dragAndLift(s.items[1], s.S(384, 600)); },
     [](Level5_1& s) {
         EXPECT_TRUE(s.items[1]->isVisible());
         EXPECT_FALSE(s.dragEgg->isVisible());
         EXPECT_FALSE(s.boardEgg->isVisible());
         EXPECT_EQ(s.knifeSprite->getOpacity(), 255);  // still parked off screen
     }},
    {"KnifeLetGoShortGoesBackAndPointsAtItself", 1,
     [](Level5_1Test& t, Level5_1& s) { t.dragAndLift(s.knifeSprite, s.S(739, 700)); },
     [](Level5_1& s) {
         EXPECT_EQ(s.knifeSprite->getOpacity(), 255);
         // The knife was let go at height 700 in the same column, so the exact match shows that it
         // went all the way back down to 201.
         EXPECT_EQ(s.knifeSprite->getPosition(), s.S(739, 201));
         EXPECT_EQ(s.hintHands[1]->getRotation(), 180);
         EXPECT_TRUE(s.hintHands[1]->isVisible());
     }},
    {"CutEggLetGoShortGoesBackOnTheBoard", 2,
     [](Level5_1Test& t, Level5_1& s) { t.dragAndLift(s.boardEgg, s.S(384, 650)); },
     [](Level5_1& s) {
         EXPECT_TRUE(s.boardEgg->isVisible());
         EXPECT_FLOAT_EQ(s.boardEgg->getScale(), s.scaleMin);
         EXPECT_FALSE(s.dragEgg->isVisible());
         EXPECT_FALSE(s.servedEgg1->isVisible());
     }},
    {"TheOtherEggCannotBeTakenWhileOneIsOnTheBoard", 1,
     [](Level5_1Test& t, Level5_1& s) { t.dragAndLift(s.items[2], s.S(420, 400)); },
     [](Level5_1& s) {
         EXPECT_TRUE(s.items[2]->isVisible());
         EXPECT_FALSE(s.dragEgg->isVisible());
         // The sub-step is still kWholeEgg although an egg already lies on the board, so this
         // value alone does not tell whether the board is free.
         EXPECT_EQ(s.subStep, Level5_1::kWholeEgg);
     }},
};

TEST_P(Level5_1MisplayTest, TheStepGoesOnAfterIt) {
    ASSERT_NE(open(), nullptr);
    const std::vector<cook::Gesture> all = cook::eggPuffStep2().gestures;
    ASSERT_TRUE(cook.play(std::vector<cook::Gesture>(all.begin(), all.begin() + long(GetParam().before))))
        << cook.failure();
    // Input can come back while a sprite is still sliding, so waiting for it alone is not enough
    // before a drag that starts from a sprite's position.
    ASSERT_TRUE(cook.waitForInput());
    cook.tick(1.5f);  // whatever slid in is at rest
    GetParam().misplay(*this, *step);
    cook.tick(1.5f);
    GetParam().check(*step);
    // Resumes at the same index: with 2, gestures 0 and 1 were played, the misplay spoiled the
    // third, and the script goes on from gesture 2.
    EXPECT_TRUE(restOfStep(GetParam().before)) << cook.failure();
}

INSTANTIATE_TEST_SUITE_P(Misplays, Level5_1MisplayTest, ::testing::ValuesIn(kMisplays),
                         [](const ::testing::TestParamInfo<Misplay>& info) { return std::string(info.param.name); });

}  // namespace

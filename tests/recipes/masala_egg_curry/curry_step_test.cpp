// The curry step's own behaviour beyond what the cook shows: the eggs heard
// one by one, the spoon tap's timeline, the second spatula's stir loop, and
// the lid carried without the pointer and, let go outside the pan, jumping
// back to its dock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/screen_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/input/event_listener.h"
#include "engine/scene/sprite.h"
#include "recipes/masala_egg_curry/level6.h"
#include "support/cook_targets.h"
#include "support/curry_play.h"
#include "support/game_test.h"

namespace {

// Gesture indexes in the curry's play.
constexpr std::size_t kEggBowl = 11;
constexpr std::size_t kLid = 12;
constexpr std::size_t kSpoon = 13;
constexpr std::size_t kSecondStir = 14;

class CurryStepTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        cook::launchScreen(768, 1024);
        ensureRunningScene();
        ScreenManager::onKiv_level6();
    }
    // Plays the curry's gestures before `end`.
    bool playUpTo(std::size_t end) {
        const std::vector<cook::Gesture> all = cook::curryStep().gestures;
        return cook_.play(std::vector<cook::Gesture>(all.begin(), all.begin() + static_cast<long>(end)));
    }
    Level6& step() { return *dynamic_cast<Level6*>(cook_.step()); }
    bw::Sprite* item(int k) { return step().items[static_cast<std::size_t>(k)]; }
    bool inputOn() { return step().touchListener->isEnabled(); }
    static bw::Vec2 centreOf(const bw::Node* node) {
        const bw::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    cook::ScriptedCook cook_;
};

TEST_F(CurryStepTest, EveryEggIsHeardAfterTheHandOversStopAll) {
    ASSERT_TRUE(playUpTo(kEggBowl)) << cook_.failure();
    ASSERT_TRUE(cook_.waitForInput()) << cook_.failure();
    bw::AudioEngine::getInstance()->clearHistory();
    ASSERT_TRUE(cook_.play(cook::curryStep().gestures[kEggBowl])) << cook_.failure();
    cook_.tick(1.5f);
    using Kind = bw::AudioEngine::CallKind;
    const auto& history = bw::AudioEngine::getInstance()->history();
    std::vector<std::size_t> eggs;
    std::size_t lastStopAll = history.size();
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (history[i].kind == Kind::kPlayEffect && history[i].file == "whoo_came.mp3") eggs.push_back(i);
        if (history[i].kind == Kind::kStopAllEffects) lastStopAll = i;
    }
    ASSERT_EQ(eggs.size(), 5u);
    ASSERT_LT(lastStopAll, history.size());
    // The hand-over's stop-all comes before the fifth egg, so it cuts none
    // of it.
    EXPECT_LT(lastStopAll, eggs[4]);
    for (int i = 0; i < Level6::kEggs; ++i) EXPECT_TRUE(step().panEggs[i]->isVisible()) << i;
}

TEST_F(CurryStepTest, TheSpoonTapStirsTheEggsAlongItsPathThenTheSpatulaComes) {
    ASSERT_TRUE(playUpTo(kSpoon)) << cook_.failure();
    ASSERT_TRUE(cook_.waitForInput()) << cook_.failure();
    Level6& s = step();
    ASSERT_TRUE(s.tapHintHand->isVisible());
    EXPECT_FALSE(s.hintHands[1]->isVisible());
    bw::Sprite* spoon = item(13);
    bw::Sprite* spatula = item(14);
    const bw::Vec2 spatulaParked = spatula->getPosition();
    const bw::Vec2 at = centreOf(spoon);
    cook_.down(at);  // one frame ticks after each event
    EXPECT_EQ(spoon->getOpacity(), 254);
    EXPECT_FALSE(s.isDragging);
    EXPECT_FALSE(s.tapHintHand->isVisible());
    EXPECT_FALSE(inputOn());
    // Moving and lifting the finger change nothing.
    cook_.move(at + bw::Vec2(-150, -150));
    cook_.up(at + bw::Vec2(-150, -150));
    cook_.tick(1.45f);
    EXPECT_FALSE(s.panEggMix->isVisible());
    cook_.tick(0.1f);  // 1.55 s after the tap
    EXPECT_TRUE(s.panEggMix->isVisible());
    for (int i = 0; i < Level6::kEggs; ++i) EXPECT_FALSE(s.panEggs[i]->isVisible()) << i;
    cook_.tick(1.7f);  // 3.25 s
    EXPECT_EQ(textureFileOf(s.panEggMix), "ME_screen1_egg_ani2.png");
    EXPECT_FALSE(inputOn());
    cook_.tick(0.8f);  // 4.05 s: the path is done
    EXPECT_NEAR(spoon->getPositionX(), s.S(299, 700).x, 0.5f);
    EXPECT_NEAR(spoon->getPositionY(), s.S(299, 700).y, 0.5f);
    cook_.tick(0.1f);  // 4.15 s
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(spatula->getPosition(), spatulaParked);
    cook_.tick(0.8f);  // 4.95 s: the spoon leaves, the spatula comes
    EXPECT_GT(spoon->getNumberOfRunningActions(), 0u);
    EXPECT_GT(spatula->getNumberOfRunningActions(), 0u);
    cook_.tick(1.5f);
    EXPECT_EQ(spatula->getPosition(), s.S(450.889923f, 581.88501f));
    EXPECT_FALSE(s.hintHands[1]->isVisible());
}

TEST_F(CurryStepTest, TheSecondSpatulaStartsItsOwnStirLoopAndItsReleaseStopsIt) {
    ASSERT_TRUE(playUpTo(kSecondStir)) << cook_.failure();
    ASSERT_TRUE(cook_.waitForInput()) << cook_.failure();
    cook_.tick(3);
    Level6& s = step();
    bw::Sprite* spatula = item(14);
    ASSERT_EQ(spatula->getNumberOfRunningActions(), 0u);
    clearSounds();
    cook_.down(centreOf(spatula));
    ASSERT_TRUE(s.isDragging);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"playSound.mp3", "stir_1.mp3"}));
    const unsigned loop = s.stirSoundId;
    ASSERT_NE(loop, 0u);
    ASSERT_NE(bw::AudioEngine::getInstance()->findEffect(loop), nullptr);
    EXPECT_TRUE(bw::AudioEngine::getInstance()->findEffect(loop)->loop);
    cook_.up(centreOf(spatula));
    EXPECT_EQ(bw::AudioEngine::getInstance()->findEffect(loop), nullptr);
    // Let go mid-stir, it stays where it was with its count kept; taken
    // again, it starts a new loop of its own.
    cook_.tick(0.5f);
    cook_.down(centreOf(spatula));
    EXPECT_NE(s.stirSoundId, loop);
    EXPECT_NE(bw::AudioEngine::getInstance()->findEffect(s.stirSoundId), nullptr);
    cook_.up(centreOf(spatula));
}

TEST_F(CurryStepTest, ABowlLetGoOutsideThePanJumpsBackToItsDock) {
    ASSERT_TRUE(playUpTo(kLid)) << cook_.failure();
    ASSERT_TRUE(cook_.waitForInput()) << cook_.failure();
    Level6& s = step();
    bw::Sprite* lid = item(12);
    const bw::Vec2 dock = lid->getPosition();
    const bw::Vec2 at = centreOf(lid) + bw::Vec2(20, 20);
    ASSERT_TRUE(s.hintHands[1]->isVisible());
    cook_.down(at);
    ASSERT_TRUE(s.isDragging);
    EXPECT_EQ(s.itemHome, dock);  // taken before it jumped under the finger
    EXPECT_FALSE(s.hintHands[1]->isVisible());  // the grab hides the pointer
    cook_.move(at + bw::Vec2(0, 60));
    cook_.up(at + bw::Vec2(0, 60));
    cook_.tick(0.8f);
    EXPECT_EQ(lid->getPosition(), dock);
    EXPECT_TRUE(s.hintHands[1]->isVisible());
    // The rest of the step plays on.
    const std::vector<cook::Gesture> all = cook::curryStep().gestures;
    ASSERT_TRUE(cook_.play(std::vector<cook::Gesture>(all.begin() + kLid, all.end()))) << cook_.failure();
    EXPECT_TRUE(cook_.waitForNext()) << cook_.failure();
}

// An item let go away from the pan keeps the image its grab or its stir
// gave it.
struct LetGoCase {
    const char* name;
    int item;
    bool rubbed;  // moved over the stir rectangle before the release
    const char* image;
};

const LetGoCase kLetGoCases[] = {
    {"TheTurmericShakerKeepsItsHeldImage", 4, false, "turmeric_powder_2.png"},
    {"TheSpatulaKeepsItsStirringImage", 10, true, "Level_1spatula11.png"},
};

class CurryLetGoTest : public CurryStepTest, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(CurryLetGoTest, AnItemLetGoKeepsItsImageAndTheStepGoesOn) {
    const LetGoCase& c = GetParam();
    ASSERT_TRUE(playUpTo(static_cast<std::size_t>(c.item))) << cook_.failure();
    ASSERT_TRUE(cook_.waitUntil([&] { return inputOn() && item(c.item)->getNumberOfRunningActions() == 0; },
                                "the item at rest"))
        << cook_.failure();
    Level6& s = step();
    const bw::Vec2 at = centreOf(item(c.item));
    cook_.down(at);
    ASSERT_TRUE(s.isDragging);
    const bw::Vec2 to = c.rubbed ? s.S(380, 480) : at + bw::Vec2(0, 60);
    cook_.move(to);
    if (c.rubbed) {
        EXPECT_EQ(s.stirCount, 1);
    }
    cook_.up(to);
    EXPECT_FALSE(s.isDragging);
    EXPECT_EQ(textureFileOf(item(c.item)), c.image);
    cook_.tick(1.0f);
    EXPECT_EQ(textureFileOf(item(c.item)), c.image);
    const std::vector<cook::Gesture> all = cook::curryStep().gestures;
    ASSERT_TRUE(cook_.play(std::vector<cook::Gesture>(all.begin() + c.item, all.end()))) << cook_.failure();
    EXPECT_TRUE(cook_.waitForNext()) << cook_.failure();
}

INSTANTIATE_TEST_SUITE_P(Items, CurryLetGoTest, ::testing::ValuesIn(kLetGoCases),
                         [](const ::testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

}  // namespace

// The stove set and its knob, with the baked egg's values and with a later
// step's (another screen, the knob-off tag 786, the knob-off swipe after
// 0.5 s).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/screen_manager.h"
#include "engine/actions/delay.h"
#include "engine/base/log.h"
#include "engine/scene/menu_item.h"
#include "frontend/level_select.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/egg_chilli_toast/level4_2.h"
#include "recipes/egg_puff/level5.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "recipes/masala_egg_curry/level6.h"
#include "recipes/omelette_sprout_roll/level2.h"
#include "recipes/omelette_sprout_roll/level2_2.h"
#include "recipes/mechanics/mechanics_fixture.h"
#include "support/baked_egg_play.h"
#include "support/curry_play.h"
#include "support/egg_puff_play.h"
#include "support/honey_chilli_play.h"
#include "support/omelette_play.h"
#include "support/toast_play.h"

namespace {

struct StoveCase {
    const char* name;
    float width, height;
    int switchedOffTag;     // 0: the on tag stays
    float knobOffDelay;
    bw::Vec2 knob;          // where the knob stands
    float onX;              // where it slides to
    int tagAfterOff;
};

const StoveCase kStoveCases[] = {
    {"BakedEgg", 768, 1024, 0, 1.5f, {187.323685f, 197.517548f}, 295.323669f, 50},
    {"OmeletteOnTallScreen", 720, 1280, 786, 0.5f, {175.6160f, 323.9622f}, 276.8659f, 786},
};

class StoveTest : public MechanicsTest, public ::testing::WithParamInterface<StoveCase> {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        setVisibleSize(GetParam().width, GetParam().height);
    }

    // A stove step with one item in its queue.
    MechanicsTestStep* openStove(bool ready = true) {
        auto build = [](MechanicsTestStep& s) {
            StoveDef def = defaultStoveDef();
            def.switchedOffTag = GetParam().switchedOffTag;
            def.knobOffSwipeDelay = GetParam().knobOffDelay;
            s.addStove(def);
            IngredientQueue& queue = s.addQueue(defaultQueueDef());
            ItemDef oil = defaultItemDef();
            oil.image = "BE1_oil_1.png";
            queue.addItem(oil);
        };
        return ready ? openReady(build) : open(build);
    }

    bw::Vec2 knobAt() const { return step->knobSprite->getPosition(); }

    void slideKnob(float dx, float dy = 0) {
        touchDown(knobAt());
        touchMove(knobAt() + bw::Vec2(dx, dy));
        touchUp(knobAt() + bw::Vec2(dx, dy));
    }
    void switchOn() {
        slideKnob(10);
        tick(0.6f);
    }
};

TEST_P(StoveTest, BuildsTheStoveSet) {
    openStove(false);
    const float k = step->scaleMin;
    EXPECT_NEAR(step->knobSprite->getPositionX(), GetParam().knob.x, 0.01);
    EXPECT_NEAR(step->knobSprite->getPositionY(), GetParam().knob.y, 0.01);
    EXPECT_EQ(image(step->stoveSprite), "BE1_bake_stove.png");
    EXPECT_EQ(step->stoveSprite->getPosition(), step->T(249.221817f, 402.180756f));
    EXPECT_EQ(step->panSprite->getPosition(), step->T(243.231674f, 409.16922f));
    for (bw::Sprite* piece : {step->stoveSprite, step->panSprite, step->knobSprite}) {
        EXPECT_FLOAT_EQ(piece->getScale(), k);
        EXPECT_EQ(piece->getLocalZOrder(), 1);
        EXPECT_EQ(piece->getParent(), step);
    }
    ASSERT_EQ(step->flameSprite->getParent(), step->stoveSprite);
    const bw::Size stove = step->stoveSprite->getContentSize();
    EXPECT_EQ(step->flameSprite->getPosition(), bw::Vec2(stove.width / 2, stove.height / 2));
    EXPECT_FALSE(step->flameSprite->isVisible());
    EXPECT_EQ(step->knobSprite->getTag(), 21);
    EXPECT_EQ(step->knobSprite->getOpacity(), 255);
}

TEST_P(StoveTest, FlameFlickersFromTheStart) {
    openStove(false);
    // 0.1 s of "BE1_stove_flame.png", 0.2 s of the other image, and again.
    const struct {
        float at;
        const char* image;
    } frames[] = {{0.05f, "BE1_stove_flame.png"}, {0.2f, "BE1_stove_flame1.png"}, {0.35f, "BE1_stove_flame.png"},
                  {0.5f, "BE1_stove_flame1.png"}, {0.65f, "BE1_stove_flame.png"}};
    float now = 1.0f / 60;  // staging ticked one frame
    for (const auto& frame : frames) {
        tick(frame.at - now);
        now = frame.at;
        EXPECT_EQ(image(step->flameSprite), frame.image) << "at " << frame.at;
    }
}

TEST_P(StoveTest, KnobOnSwipeIsTheFirstHintAndAGrabEndsItForGood) {
    openStove(false);
    bw::Sprite* hand = step->hintHands[2];
    tick(0.9f);
    EXPECT_FALSE(hand->isVisible());
    tick(0.6f);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_NEAR(hand->getPositionY(), step->T(188.322067f, 173.524109f).y, 0.01);
    EXPECT_GT(hand->getPositionX(), step->T(188.322067f, 0).x);
    EXPECT_LT(hand->getPositionX(), step->T(300.138031f, 0).x);

    touchDown(knobAt());
    touchUp(knobAt());
    EXPECT_EQ(played("playSound.mp3"), 1);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    tick(3);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(step->knobSprite->getTag(), 21);
}

TEST_P(StoveTest, OnlyASlideOfMoreThanTwoToTheRightLightsTheStove) {
    openStove();
    slideKnob(2);
    slideKnob(0, 40);
    EXPECT_EQ(step->knobSprite->getTag(), 21);
    EXPECT_FALSE(step->flameSprite->isVisible());
    // A finger that goes down beside the knob and slides over it.
    const bw::Vec2 beside = knobAt() - bw::Vec2(80, 0);
    touchDown(beside);
    touchMove(knobAt());
    touchMove(knobAt() + bw::Vec2(20, 0));
    touchUp(knobAt() + bw::Vec2(20, 0));
    EXPECT_EQ(step->knobSprite->getTag(), 21);

    bw::startLogCapture();
    slideKnob(2.5f);
    EXPECT_TRUE(bw::logContains("Done"));
    bw::stopLogCapture();
    EXPECT_EQ(step->knobSprite->getTag(), 50);
    EXPECT_EQ(step->knobSprite->getOpacity(), 254);
    EXPECT_TRUE(step->flameSprite->isVisible());
    EXPECT_FALSE(step->isKnobTouched);
    tick(0.5f);
    EXPECT_NEAR(step->knobSprite->getPositionX(), GetParam().onX, 0.01);
    EXPECT_NEAR(step->knobSprite->getPositionY(), GetParam().knob.y, 0.01);
}

TEST_P(StoveTest, SwitchOnStartsTheQueue) {
    openStove();
    bw::Sprite* first = step->items[1];
    const bw::Vec2 home = step->S(586.666504f, 716.663208f);
    EXPECT_NEAR(first->getPositionY(), home.y + 900 * step->scaleY, 0.01);
    slideKnob(10);
    tick(1.1f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(1)), 0);
    tick(0.2f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(1)), 1);
    tick(0.2f);
    EXPECT_NEAR(first->getPositionX(), home.x, 0.01);
    EXPECT_NEAR(first->getPositionY(), home.y, 0.01);
    bw::Sprite* pointer = step->hintHands[1];
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_FLOAT_EQ(pointer->getRotation(), 180);
    EXPECT_NEAR(pointer->getPositionX(), home.x, 0.01);
}

TEST_P(StoveTest, FreedKnobOffersTheSwitchOffAndLocksForGood) {
    openStove();
    switchOn();
    slideKnob(-10);  // locked: nothing
    EXPECT_TRUE(step->flameSprite->isVisible());

    step->stove()->freeKnob();
    EXPECT_EQ(step->knobSprite->getOpacity(), 255);
    bw::Sprite* hand = step->hintHands[3];
    tick(GetParam().knobOffDelay - 0.1f);
    EXPECT_FALSE(hand->isVisible());
    tick(0.2f);
    EXPECT_TRUE(hand->isVisible());

    // Any move event that is not 2 or more to the right puts it out, also a
    // tiny jitter.
    clearSounds();
    touchDown(knobAt());
    EXPECT_FALSE(hand->isVisible());
    touchMove(knobAt() + bw::Vec2(1.5f, 30));
    touchUp(knobAt());
    EXPECT_FALSE(step->flameSprite->isVisible());
    EXPECT_EQ(step->knobSprite->getOpacity(), 254);
    EXPECT_EQ(step->knobSprite->getTag(), GetParam().tagAfterOff);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(step->nextButton->isEnabled());
    EXPECT_EQ(bursts(), 1);
    ASSERT_EQ(burstPositions().size(), 1u);
    EXPECT_EQ(burstPositions().front(), step->panSprite->getPosition());
    tick(0.6f);
    EXPECT_NEAR(step->knobSprite->getPositionX(), 187.323685f * step->scaleX, 0.01);

    slideKnob(10);
    EXPECT_FALSE(step->flameSprite->isVisible());
    EXPECT_EQ(step->knobSprite->getOpacity(), 254);
}

// Mended: a release that the touch guard held back left the knob armed, so
// the next unrelated move switched the stove.
TEST_P(StoveTest, AReleaseHeldBackByTheGuardStillDisarmsTheKnob) {
    openStove();
    touchDown(knobAt());
    EXPECT_TRUE(step->isKnobTouched);
    step->bgSprite->runAction(bw::DelayTime::create(1));  // the touch guard holds
    touchUp(knobAt());
    EXPECT_FALSE(step->isKnobTouched);
    tick(1.1f);
    const bw::Vec2 elsewhere(600, 100);
    touchDown(elsewhere);
    touchMove(elsewhere + bw::Vec2(50, 0));
    touchUp(elsewhere + bw::Vec2(50, 0));
    EXPECT_EQ(step->knobSprite->getTag(), 21);
}

// The sizzle that the oil pour starts on the knob goes on after the stove
// is put out, as long as the scene stays; a beat still sounding ends as the
// scene starts to leave, and no beat is played in its fade.
TEST_P(StoveTest, TheSizzleOutlivesTheStoveButNotTheScene) {
    openStove();
    switchOn();
    step->stove()->startSizzle();
    tick(3.2f);
    EXPECT_EQ(played("fry_donut.mp3"), 1);
    step->stove()->freeKnob();
    slideKnob(-10);
    EXPECT_FALSE(step->stove()->isOn());
    tick(3.13f);
    EXPECT_EQ(played("fry_donut.mp3"), 2);
    tick(3.1f);
    ASSERT_EQ(played("fry_donut.mp3"), 3);
    ASSERT_TRUE(sounding("fry_donut.mp3"));

    // Away without the stop of all effects that home and Next make.
    ScreenManager::onLevelSelect();
    tick(0.1f);
    EXPECT_FALSE(sounding("fry_donut.mp3"));
    tick(ScreenManager::kFadeSeconds + 5);
    EXPECT_NE(firstChildOf<LevelSelect>(runningScene()), nullptr);
    EXPECT_EQ(played("fry_donut.mp3"), 3);
}

// Where the stove says so, a grab that did not slide stays armed across its
// release, also a release that the touch guard held back: a move of a later
// touch that began anywhere slides the knob, measured from the grab.
struct ArmedCase {
    const char* name;
    bool releaseDisarms;
    bool guardHoldsTheRelease;
    int tagAfterTheLaterMove;
};
const ArmedCase kArmedCases[] = {
    {"ReleaseDisarms", true, false, 21},
    {"StaysArmed", false, false, 50},
    {"StaysArmedAcrossAGuardedRelease", false, true, 50},
};

class KnobArmedTest : public MechanicsTest, public ::testing::WithParamInterface<ArmedCase> {};

TEST_P(KnobArmedTest, AGrabWithoutASlideIsDisarmedByItsReleaseOnlyWhereTheStoveSaysSo) {
    openReady([](MechanicsTestStep& s) {
        StoveDef def = defaultStoveDef();
        def.releaseDisarmsKnob = GetParam().releaseDisarms;
        s.addStove(def);
    });
    const bw::Vec2 knob = step->knobSprite->getPosition();
    touchDown(knob);
    ASSERT_TRUE(step->isKnobTouched);
    if (GetParam().guardHoldsTheRelease) step->bgSprite->runAction(bw::DelayTime::create(1));
    touchUp(knob);
    EXPECT_EQ(step->isKnobTouched, !GetParam().releaseDisarms);
    tick(1.1f);
    const bw::Vec2 elsewhere = step->S(650, 120);
    touchDown(elsewhere);
    touchMove(elsewhere + bw::Vec2(1, 0));  // 1 from this touch, far right of the grab
    touchUp(elsewhere + bw::Vec2(1, 0));
    EXPECT_EQ(step->knobSprite->getTag(), GetParam().tagAfterTheLaterMove);
}

INSTANTIATE_TEST_SUITE_P(Values, KnobArmedTest, ::testing::ValuesIn(kArmedCases),
                         [](const ::testing::TestParamInfo<ArmedCase>& info) { return std::string(info.param.name); });


// --- The stove of each recipe step ---

struct StoveStepCase {
    const char* name;
    bw::Scene* (*createScene)();
    cook::StepPlay (*play)();
    bool knobStaysArmed;  // a grab without a slide survives its release
    bool sizzles;         // an oil pour starts the sizzle
};

const StoveStepCase kStoveSteps[] = {
    {"Level1", &Level1::createScene, &cook::bakedEggStep1, false, true},
    {"Level2", &Level2::createScene, &cook::omeletteStep1, true, true},
    {"Level2_2", &Level2_2::createScene, &cook::omeletteStep3, false, true},
    {"Level3_1", &Level3_1::createScene, &cook::honeyChilliStep2, false, true},
    {"Level3_2", &Level3_2::createScene, &cook::honeyChilliStep3, true, true},
    {"Level4_2", &Level4_2::createScene, &cook::toastToastingStep, false, false},
    {"Level5", &Level5::createScene, &cook::eggPuffStep1, false, true},
    {"Level6", &Level6::createScene, &cook::curryStep, false, true},
};

void PrintTo(const StoveStepCase& c, std::ostream* out) { *out << c.name; }

class StoveStepTest : public MechanicsTest, public ::testing::WithParamInterface<StoveStepCase> {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        cook::launchScreen(768, 1024);
    }
    CookingStep* openStep() {
        CookingStep* s = openRecipeStep(GetParam().createScene);
        tick(1.05f);
        return s;
    }
};

TEST_P(StoveStepTest, AKnobGrabWithoutASlideSurvivesItsReleaseWhereTheStepSaysSo) {
    CookingStep* s = openStep();
    ASSERT_NE(s, nullptr);
    const bw::Vec2 knob = s->knobSprite->getPosition();
    touchDown(knob);
    touchUp(knob);
    EXPECT_EQ(s->isKnobTouched, GetParam().knobStaysArmed);
    // A later touch far to the right of the grab, moved by 1.
    const bw::Vec2 elsewhere = s->S(650, 120);
    touchDown(elsewhere);
    touchMove(elsewhere + bw::Vec2(1, 0));
    touchUp(elsewhere + bw::Vec2(1, 0));
    EXPECT_EQ(s->flameSprite->isVisible(), GetParam().knobStaysArmed);
}

TEST_P(StoveStepTest, TheSizzleGoesOnAfterTheKnobIsOffUntilTheStepLeaves) {
    CookingStep* s = openStep();
    ASSERT_NE(s, nullptr);
    cook::ScriptedCook cook;
    ASSERT_TRUE(cook.play(GetParam().play().gestures) && cook.waitForNext()) << cook.failure();
    ASSERT_FALSE(s->flameSprite->isVisible());
    clearSounds();
    tick(6.5f);
    EXPECT_EQ(played("fry_donut.mp3") >= 2, GetParam().sizzles);
    tap(s->nextButton->getPosition());
    tick(0.5f);  // the route has been asked for: the step fades out
    const int beforeTheFade = played("fry_donut.mp3");
    tick(ScreenManager::kFadeSeconds + 6.5f);
    EXPECT_EQ(played("fry_donut.mp3"), beforeTheFade);
    EXPECT_FALSE(sounding("fry_donut.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Steps, StoveStepTest, ::testing::ValuesIn(kStoveSteps),
                         [](const ::testing::TestParamInfo<StoveStepCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Values, StoveTest, ::testing::ValuesIn(kStoveCases),
                         [](const ::testing::TestParamInfo<StoveCase>& info) { return std::string(info.param.name); });

}  // namespace

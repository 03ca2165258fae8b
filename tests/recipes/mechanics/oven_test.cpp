// The oven tap sequence, counted down in the dish's opacity, with the baked
// egg's pot and with the egg puff's plate (its own images, home and
// screen-point swipe) on a tall screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/scene/menu_item.h"
#include "recipes/mechanics/mechanics_fixture.h"

namespace {

// The def member is a function, not a ready OvenDef, so the parameters are built while a test
// runs, after SetUp has set that case's screen size.
struct OvenCase {
    const char* name;
    float width, height;
    OvenDef (*def)();
};

OvenDef bakedEggPot() { return defaultOvenDef(); }
OvenDef eggPuffPlate() {
    // Starts from the default oven and replaces the images, the home, the swipe and the voice;
    // fields not set here, such as the knob and door points, keep the default's values.
    OvenDef def = defaultOvenDef();
    def.dishImage = "EP_screen4_oven_plateUSED.png";
    def.bakedImage = "EP_screen4_oven_plateDone.png";
    def.dishHome = atT(350.055878f, 265);
    // The swipe hint runs straight up: x is the same at both ends and y grows from 245 to about
    // 659.
    def.swipeStart = atS(354.049286f, 245);
    def.swipeEnd = atS(354.049286f, 658.758484f);
    def.voice = "bake egg puff in oven.mp3";
    return def;
}

const OvenCase kCases[] = {
    {"BakedEggPot", 768, 1024, bakedEggPot},
    {"EggPuffPlateOnTallScreen", 720, 1280, eggPuffPlate},
};

class OvenTest : public MechanicsTest, public ::testing::WithParamInterface<OvenCase> {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        // The size has to be set before openOven, because open() calls cook::useScreenScales
        // before it builds the scene.
        setVisibleSize(GetParam().width, GetParam().height);
    }
    // With ready set, the 1.05 s wait also runs past the first hint, whose voice is then cleared
    // from the sound counts. Pass false to test what happens within that first second.
    void openOven(bool ready = true) {
        auto build = [](MechanicsTestStep& s) { s.addOven(GetParam().def()); };
        if (ready) {
            openReady(build);
        } else {
            open(build);
        }
        def = GetParam().def();
    }
    // The dish's opacity is the sequence's counter: 255 outside, 254 sent in, 253 door closed, 252
    // knob on and baking, 251 baked, 250 knob turning off, 249 knob off, 248 door open again and
    // the dish coming out.
    int state() const { return step->dishSprite->getOpacity(); }
    // A point on the screen inside `in` and outside every one of `out`.
    bw::Vec2 pointIn(bw::Node* in, std::initializer_list<bw::Node*> out) const {
        const bw::Rect box = in->getBoundingBox();
        // Tries points 5% of the box apart, starting off its edges, row by row from the smallest
        // y, and returns the first that fits.
        for (float fy = 0.05f; fy < 1; fy += 0.05f) {
            for (float fx = 0.05f; fx < 1; fx += 0.05f) {
                const bw::Vec2 p(box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height);
                if (p.x < 0 || p.y < 0 || p.x > GetParam().width || p.y > GetParam().height) continue;
                bool clear = true;
                for (bw::Node* other : out) clear = clear && !other->getBoundingBox().containsPoint(p);
                if (clear) return p;
            }
        }
        // ADD_FAILURE marks the test failed without leaving the function, which still has to
        // return a point; gtest's fatal macros work only in functions that return void.
        ADD_FAILURE() << "no point of its own";
        return box.origin;
    }
    // These three points are searched anew at each call, so they follow the dish as it moves. They
    // avoid the other parts' boxes because one tap can act on door and knob together.
    bw::Vec2 door() const { return pointIn(step->ovenDoorSprite, {step->ovenKnobSprite, step->dishSprite}); }
    bw::Vec2 knob() const { return pointIn(step->ovenKnobSprite, {step->ovenDoorSprite, step->dishSprite}); }
    bw::Vec2 dish() const { return pointIn(step->dishSprite, {step->ovenDoorSprite, step->ovenKnobSprite}); }
    void swipeDish(float dy = 30) {
        // Taken once before the touch, so that all three events of the gesture use the same start
        // even if the dish begins to move.
        const bw::Vec2 at = dish();
        touchDown(at);
        touchMove(at + bw::Vec2(0, dy));
        touchUp(at + bw::Vec2(0, dy));
    }
    bool handAt(const DesignPoint& p) const {
        return step->tapHintHand->isVisible() && step->tapHintHand->getPosition() == step->at(p);
    }
    bool handParked() const {
        return !step->tapHintHand->isVisible() && step->tapHintHand->getPosition() == bw::Vec2(100000, 100000);
    }

    // Holds the expected values; it is filled by openOven, so read it only after that call.
    OvenDef def;
};

TEST_P(OvenTest, BuildsTheOvenWithItsDoorOpen) {
    openOven(false);
    const float k = step->scaleMin;
    const struct {
        bw::Sprite* sprite;
        const char* image;
        DesignPoint at;
        int z;
    } parts[] = {{step->ovenSprite, "oven_1.png", def.ovenPosition, 0},
                 {step->ovenKnobSprite, "oven_4.png", def.knobPosition, 0},
                 {step->ovenDoorSprite, "oven_3.png", def.doorPosition, 0},
                 {step->dishSprite, def.dishImage.c_str(), def.dishHome, 5},
                 {step->tapHintHand, "Indication_Hand_Anim_1.png", def.handPosition, 10}};
    for (const auto& part : parts) {
        EXPECT_EQ(image(part.sprite), part.image);
        EXPECT_EQ(part.sprite->getPosition(), step->at(part.at)) << part.image;
        EXPECT_FLOAT_EQ(part.sprite->getScale(), k);
        EXPECT_EQ(part.sprite->getLocalZOrder(), part.z);
    }
    EXPECT_EQ(state(), 255);
    // As a child of the dish, the baked image moves and scales with it. Its own opacity shows the
    // baking, while the dish's opacity keeps the count.
    ASSERT_EQ(step->dishBakedSprite->getParent(), step->dishSprite);
    EXPECT_EQ(image(step->dishBakedSprite), def.bakedImage);
    EXPECT_EQ(step->dishBakedSprite->getOpacity(), 0);
    EXPECT_FALSE(step->tapHintHand->isVisible());
    // The hand's two frames alternate even while it is hidden: the second shows at 0.15 s and the
    // first again at 0.25 s.
    tick(0.15f);
    EXPECT_EQ(image(step->tapHintHand), "Indication_Hand_Anim_2.png");
    tick(0.1f);
    EXPECT_EQ(image(step->tapHintHand), "Indication_Hand_Anim_1.png");
}

TEST_P(OvenTest, TheFirstHintSpeaksAndSwipesIntoTheOven) {
    openOven(false);
    // The checks at 0.95 s and 1.05 s bracket the voice's start at about one second.
    tick(0.95f);
    EXPECT_EQ(played(def.voice), 0);
    tick(0.1f);
    EXPECT_EQ(played(def.voice), 1);
    bw::Sprite* hand = step->hintHands[2];
    tick(0.5f);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FLOAT_EQ(hand->getPositionX(), step->at(def.swipeStart).x);
    EXPECT_GT(hand->getPositionY(), step->at(def.swipeStart).y);
    EXPECT_LT(hand->getPositionY(), step->at(def.swipeEnd).y);
}

TEST_P(OvenTest, TheWholeSequenceCountsDownToTheStepEnd) {
    openOven();
    // A swipe of 2 does nothing; more sends the dish in.
    swipeDish(2);
    EXPECT_EQ(state(), 255);
    swipeDish(2.5f);
    // The count drops during the gesture, before the slide has ended; the tapping hand shows only
    // once the dish is inside.
    EXPECT_EQ(state(), 254);
    EXPECT_FALSE(step->hintHands[2]->isVisible());
    EXPECT_EQ(played("playSound.mp3"), 0);
    EXPECT_FALSE(step->tapHintHand->isVisible());
    tick(0.5f);
    EXPECT_EQ(step->dishSprite->getPosition(), step->at(def.inOven));
    EXPECT_FLOAT_EQ(step->dishSprite->getScale(), 0.8f * step->scaleMin);
    EXPECT_TRUE(handAt(def.doorHintOpen));

    tap(door());
    EXPECT_EQ(state(), 253);
    EXPECT_EQ(played("playSound.mp3"), 1);
    EXPECT_EQ(image(step->ovenDoorSprite), "oven_2.png");
    // Closed, the door is drawn at 10, in front of the dish at 5.
    EXPECT_EQ(step->ovenDoorSprite->getLocalZOrder(), 10);
    EXPECT_TRUE(handAt(def.knobHint));

    tap(knob());
    EXPECT_EQ(state(), 252);
    EXPECT_TRUE(handParked());
    tick(0.2f);
    EXPECT_FLOAT_EQ(step->ovenKnobSprite->getRotation(), 90);
    // This is 3.1 s after the knob tap, with the fade about half way; at 6.1 s it is complete and
    // the count drops to 251 without a tap.
    tick(2.9f);
    EXPECT_GT(step->dishBakedSprite->getOpacity(), 100);
    EXPECT_LT(step->dishBakedSprite->getOpacity(), 155);
    tap(knob());  // baking: the knob cannot be turned off
    EXPECT_EQ(state(), 252);
    tick(3);
    EXPECT_EQ(state(), 251);
    EXPECT_EQ(step->dishBakedSprite->getOpacity(), 255);
    EXPECT_TRUE(handAt(def.knobHint));

    tap(knob());
    // Turning off takes two counts, 250 at the tap and 249 when the turn ends, so a door tap in
    // between finds no state that fits.
    EXPECT_EQ(state(), 250);
    tap(door());  // the knob still turns
    EXPECT_EQ(state(), 250);
    tick(0.2f);
    EXPECT_EQ(state(), 249);
    EXPECT_FLOAT_EQ(step->ovenKnobSprite->getRotation(), 0);
    EXPECT_TRUE(handAt(def.doorHintClosed));

    // Cleared so that bursts() below counts from this tap on.
    clearSounds();
    tap(door());
    EXPECT_EQ(state(), 248);
    EXPECT_EQ(image(step->ovenDoorSprite), "oven_3.png");
    EXPECT_TRUE(handParked());
    // The open door stays at 10 for about half a second, then drops to 4, behind the dish at 5,
    // before the dish is home.
    tick(0.45f);
    EXPECT_EQ(step->ovenDoorSprite->getLocalZOrder(), 10);
    tick(0.1f);
    EXPECT_EQ(step->ovenDoorSprite->getLocalZOrder(), 4);
    EXPECT_FALSE(step->nextButton->isVisible());
    tick(0.5f);
    EXPECT_EQ(step->dishSprite->getPosition(), step->at(def.dishHome));
    EXPECT_FLOAT_EQ(step->dishSprite->getScale(), step->scaleMin);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(step->nextButton->isEnabled());
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(burstPositions().back(), step->at(def.praisePoint));

    clearSounds();
    tap(door());
    tap(knob());
    EXPECT_EQ(state(), 248);
    EXPECT_EQ(played("playSound.mp3"), 0);
}

TEST_P(OvenTest, TapsThatDoNotFitTheStateDoNothing) {
    openOven();
    tap(knob());
    tap(door());
    EXPECT_EQ(state(), 255);
    // Kept from before the swipe, for the second touch at the same place.
    const bw::Vec2 onDish = dish();
    swipeDish();
    // A second touch on the dish finds it no longer at 255.
    touchDown(onDish);
    EXPECT_FALSE(step->isDishTouched);
    touchUp(onDish);
    tap(knob());
    EXPECT_EQ(state(), 254);
    tap(door());
    tap(door());
    EXPECT_EQ(state(), 253);
    EXPECT_EQ(played("playSound.mp3"), 1);
}

TEST_P(OvenTest, ADoorTapDuringTheSlideClosesTheDoorAtOnce) {
    openOven();
    swipeDish();
    // The slide is still running at 0.2 s, yet the count is already 254, which is all the door tap
    // needs.
    tick(0.2f);
    tap(door());
    EXPECT_EQ(state(), 253);
    EXPECT_TRUE(handAt(def.knobHint));
    tick(0.4f);
    EXPECT_TRUE(handAt(def.doorHintOpen));  // the slide's end still moves it
}

TEST_P(OvenTest, OnlyATouchThatBeganOnTheDishSwipesIt) {
    openOven();
    // A full box width to the left of the dish; the moves then cross it and rise by 40, which
    // would send it in had the touch begun on it.
    const bw::Vec2 beside = step->dishSprite->getPosition() - bw::Vec2(step->dishSprite->getBoundingBox().size.width, 0);
    touchDown(beside);
    touchMove(step->dishSprite->getPosition());
    touchMove(step->dishSprite->getPosition() + bw::Vec2(0, 40));
    touchUp(step->dishSprite->getPosition() + bw::Vec2(0, 40));
    EXPECT_EQ(state(), 255);
    // Down or sideways: nothing; a released finger is disarmed.
    const bw::Vec2 at = dish();
    touchDown(at);
    touchMove(at + bw::Vec2(60, -30));
    touchUp(at + bw::Vec2(60, -30));
    EXPECT_EQ(state(), 255);
    EXPECT_FALSE(step->isDishTouched);
    touchDown(bw::Vec2(20, 20));
    touchMove(bw::Vec2(20, 200));
    touchUp(bw::Vec2(20, 200));
    EXPECT_EQ(state(), 255);
}

// The door has to be handled before the knob: 254 becomes 253, which then lets the knob take it to
// 252. In the other order the knob would find 254 and do nothing, leaving 253 and one sound.
TEST_P(OvenTest, ATapOnDoorAndKnobAtOnceClosesTheDoorAndTurnsTheKnobOn) {
    openOven();
    swipeDish();
    tick(0.6f);
    // A point in both boxes, away from the dish.
    const bw::Rect door = step->ovenDoorSprite->getBoundingBox();
    const bw::Rect knob = step->ovenKnobSprite->getBoundingBox();
    // A negative x means that no point has been found yet; it keeps the outer loop going and fails
    // the assertion below if the search ends empty.
    bw::Vec2 both(-1, -1);
    for (float x = knob.getMinX() + 1; x < door.getMaxX() && both.x < 0; x += 4) {
        for (float y = knob.getMinY() + 1; y < std::min(door.getMaxY(), knob.getMaxY()); y += 4) {
            const bw::Vec2 p(x, y);
            if (door.containsPoint(p) && !step->dishSprite->getBoundingBox().containsPoint(p)) {
                both = p;
                break;
            }
        }
    }
    ASSERT_GE(both.x, 0);
    tap(both);
    EXPECT_EQ(state(), 252);
    EXPECT_EQ(played("playSound.mp3"), 2);
}

// The case's name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Values, OvenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OvenCase>& info) { return std::string(info.param.name); });

}  // namespace

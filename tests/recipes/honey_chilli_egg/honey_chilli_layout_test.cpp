// Where the honey chilli egg's steps put their sprites on a screen that is
// not 3:4 (table points T and screen points S part ways there): position,
// image, z-order and scale, parked items 900 units beyond their side.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "support/game_test.h"
#include "support/scripted_cook.h"

namespace {

// Opens each of three cooking steps on a tall screen and compares chosen sprites with tables of
// expected position, image, z-order and parent; a second test samples the sauce animations at two
// moments. The test parameter picks both the step and its table, and the two must match because
// the table's getters cast the step to its own class. A row stores the sprite's resting point, and
// Park says on which axis the 900-unit offset is added to it before comparing. The layout checks
// read the state as set up, while the animation test moves the clock itself.
enum class Park { kNone, kRight, kUp };

// One expected sprite. The getter takes the base CookingStep, so rows for different step classes
// fit one table type. The point keeps its atS or atT kind until the opened step resolves it, so
// the tables need no screen size.
struct Place {
    const char* name;
    std::function<bw::Sprite*(CookingStep&)> sprite;
    DesignPoint at;
    const char* image;
    int z;
    Park park;
};

// Wraps a getter for one step class as a getter on the base class. The cast is unchecked, so a row
// may only be used with a step of type Step. Callers name Step explicitly because it can't be
// deduced from a lambda. The getter is captured by copy, so it lives as long as the table row.
template <class Step>
std::function<bw::Sprite*(CookingStep&)> of(std::function<bw::Sprite*(Step&)> get) {
    return [get](CookingStep& s) { return get(static_cast<Step&>(s)); };
}

const std::vector<Place>& level3Places() {
    static const std::vector<Place> places = {
        {"board", of<Level3>([](Level3& s) { return s.boardSprite; }), atS(367, 338), "HC1_chopping_board.png", 0, Park::kNone},
        {"egg", of<Level3>([](Level3& s) { return s.eggSprite; }), atS(367, 338), "HC1_egg_1.png", 0, Park::kNone},
        {"knife", of<Level3>([](Level3& s) { return s.knifeSprite; }), atS(707, 521), "screen1_knife.png", 0, Park::kRight},
        {"plate", of<Level3>([](Level3& s) { return s.plateSprite; }), atS(637, 721), "Level3plate.png", 0, Park::kRight},
    };
    return places;
}

// The batter bowl's front has z 8 against the bowl's 0, and the carried piece has z 10, so the
// piece draws over both. The front and the piece are expected in place at set-up, while the bowl
// at the same point as its front starts off to the right.
const std::vector<Place>& level3_1Places() {
    static const std::vector<Place> places = {
        {"pan", of<Level3_1>([](Level3_1& s) { return s.panSprite; }), atT(243.231674f, 409.16922f), "BE1_pan.png", 1, Park::kNone},
        {"pan piece 1", of<Level3_1>([](Level3_1& s) { return s.panPieces[1]; }), atT(238, 489), "HC1_egg_flour2.png", 1, Park::kNone},
        {"pan piece 4", of<Level3_1>([](Level3_1& s) { return s.panPieces[4]; }), atT(305, 400), "HC1_egg_flour2.png", 1, Park::kNone},
        {"oil", of<Level3_1>([](Level3_1& s) { return s.items[1]; }), atS(586.666504f, 716.663208f), "BE1_oil_1.png", 1, Park::kUp},
        {"plate", of<Level3_1>([](Level3_1& s) { return s.plateSprite; }), atS(586, 702), "Level3plate.png", 0, Park::kRight},
        {"bowl", of<Level3_1>([](Level3_1& s) { return s.batterBowl; }), atS(611, 396), "HC1_bowl.png", 0, Park::kRight},
        {"bowl front", of<Level3_1>([](Level3_1& s) { return s.batterBowlFront; }), atS(611, 396), "HC1_bowl_corn_flour1.png", 8, Park::kNone},
        {"carried piece", of<Level3_1>([](Level3_1& s) { return s.items[2]; }), atS(586.666504f, 716.663208f), "HC1_egg_flour1.png", 10, Park::kNone},
        {"spatula", of<Level3_1>([](Level3_1& s) { return s.items[3]; }), atS(89, 827), "Level_1cf_spatula_12.png", 1, Park::kUp},
    };
    return places;
}

// The chilli sauce bowl and spoon use atT while the honey ones use atS with the same numbers, so
// on this screen they are expected at different places; making the rows uniform would change what
// is checked.
const std::vector<Place>& level3_2Places() {
    static const std::vector<Place> places = {
        {"chilli sauce layer", of<Level3_2>([](Level3_2& s) { return s.panChilliSauce; }), atT(196, 426), "HC2_pan_chilli_sauce.png", 1, Park::kNone},
        {"honey layer", of<Level3_2>([](Level3_2& s) { return s.panHoney; }), atT(276, 467), "HC2_pan_honey.png", 1, Park::kNone},
        {"lemon layer", of<Level3_2>([](Level3_2& s) { return s.panLemonJuice; }), atT(250, 343), "HC2_pan_lemon_juice.png", 1, Park::kNone},
        {"soya layer", of<Level3_2>([](Level3_2& s) { return s.panSoyaSauce; }), atT(243.231674f, 409.16922f), "HC2_bowl_soya_sauce.png", 1, Park::kNone},
        {"mix final", of<Level3_2>([](Level3_2& s) { return s.panMixFinal; }), atT(243.231674f, 409.16922f), "HC2_pan_ani5.png", 1, Park::kNone},
        {"dry chilli bowl", of<Level3_2>([](Level3_2& s) { return s.items[2]; }), atS(586.666504f, 716.663208f), "HC2_small_bowl.png", 1, Park::kUp},
        {"onion plate", of<Level3_2>([](Level3_2& s) { return s.items[5]; }), atS(586.666504f, 716.663208f), "BE1_plate.png", 1, Park::kUp},
        {"chilli sauce bowl", of<Level3_2>([](Level3_2& s) { return s.items[6]; }), atT(586.666504f, 716.663208f), "HC2_small_bowl.png", 1, Park::kUp},
        {"chilli sauce spoon", of<Level3_2>([](Level3_2& s) { return s.spoons[1]; }), atT(711, 869), "HC2_spoon_1.png", 25, Park::kUp},
        {"honey bowl", of<Level3_2>([](Level3_2& s) { return s.items[7]; }), atS(586.666504f, 716.663208f), "HC2_small_bowl.png", 1, Park::kUp},
        {"honey spoon", of<Level3_2>([](Level3_2& s) { return s.spoons[2]; }), atS(711, 869), "HC2_spoon_1.png", 25, Park::kUp},
        {"honey stream", of<Level3_2>([](Level3_2& s) { return s.saucePourAnims[2]; }), atT(301, 547), "honey_1.png", 1, Park::kNone},
        {"soya stream", of<Level3_2>([](Level3_2& s) { return s.saucePourAnims[4]; }), atT(250, 503), "soya_1.png", 1, Park::kNone},
        {"first spatula", of<Level3_2>([](Level3_2& s) { return s.items[10]; }), atS(450.889923f, 581.88501f), "Level_1cf_spatula_1.png", 1, Park::kUp},
        {"fried egg plate", of<Level3_2>([](Level3_2& s) { return s.items[11]; }), atS(586, 702), "Level3plate.png", 15, Park::kUp},
        {"spring onion plate", of<Level3_2>([](Level3_2& s) { return s.items[12]; }), atS(586.666504f, 716.663208f), "BE1_plate.png", 1, Park::kUp},
    };
    return places;
}

class HoneyChilliLayoutTest : public GameTest, public ::testing::WithParamInterface<int> {
public:
    // Returns the base pointer so that the cases of the switch can share one variable.
    template <class Step>
    CookingStep* openStep() {
        return openScene<Step>();
    }
};

TEST_P(HoneyChilliLayoutTest, SpritesStandWhereTheStepPutsThemOnATallScreen) {
    cook::launchScreen(720, 1280);
    CookingStep* step = nullptr;
    const std::vector<Place>* places = nullptr;
    // The default case serves parameter 2. A new parameter value needs its own case, or it would
    // run the Level3_2 table again under another name.
    switch (GetParam()) {
        case 0: step = openStep<Level3>(); places = &level3Places(); break;
        case 1: step = openStep<Level3_1>(); places = &level3_1Places(); break;
        default: step = openStep<Level3_2>(); places = &level3_2Places(); break;
    }
    ASSERT_NE(step, nullptr);
    // With equal scales a row using the wrong one of atS and atT could still pass, so the test
    // stops here unless the screen stretches unevenly.
    ASSERT_NE(step->scaleX, step->scaleY);
    // No tick comes between opening and these checks. The honey stream row depends on that: it
    // expects honey_1.png, but the running animation shows honey_2.png first.
    for (const Place& p : *places) {
        bw::Sprite* sprite = p.sprite(*step);
        ASSERT_NE(sprite, nullptr) << p.name;
        bw::Vec2 expected = step->at(p.at);
        // The offset is scaled by its own axis and leaves the other coordinate alone, so a sprite
        // parked to the right must still match its resting height.
        if (p.park == Park::kRight) expected.x += 900 * step->scaleX;
        if (p.park == Park::kUp) expected.y += 900 * step->scaleY;
        EXPECT_NEAR(sprite->getPositionX(), expected.x, 0.01) << p.name;
        EXPECT_NEAR(sprite->getPositionY(), expected.y, 0.01) << p.name;
        EXPECT_EQ(sprite->getFileName(), p.image) << p.name;
        EXPECT_EQ(sprite->getLocalZOrder(), p.z) << p.name;
        EXPECT_EQ(sprite->getParent(), step) << p.name;
    }
}

// The parameter indexes this array directly, with no bounds check, so the names must follow the
// order of the switch and cover each value passed to the suite.
std::string stepName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Level3", "Level3_1", "Level3_2"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Steps, HoneyChilliLayoutTest, ::testing::Values(0, 1, 2), stepName);

// The sauce streams loop their two frames, 0.2 s each, from the set-up on:
// the chilli's and the honey's start on their second image.
class SauceStreamTest : public GameTest {};

TEST_F(SauceStreamTest, EachStreamRunsItsFramesInItsOrder) {
    // The sauce number is the index into saucePourAnims, counted from 1; first and second are the
    // images expected in the opening two frame periods.
    struct Stream {
        int sauce;
        const char* first;
        const char* second;
    };
    const Stream streams[] = {{1, "chili_2.png", "chili_1.png"},
                              {2, "honey_2.png", "honey_1.png"},
                              {3, "lemon_1.png", "lemon_2.png"},
                              {4, "soya_1.png", "soya_2.png"}};
    cook::launchScreen(768, 1024);
    Level3_2* step = openScene<Level3_2>();
    ASSERT_NE(step, nullptr);
    // Sampling in the middle of a frame keeps the check away from the switch at 0.2 s: 0.1 s lies
    // inside the first frame, and the next tick brings the total to 0.3 s, inside the second,
    // which runs from 0.2 to 0.4 s.
    tick(0.1f);
    for (const Stream& s : streams) EXPECT_EQ(step->saucePourAnims[s.sauce]->getFileName(), s.first) << s.sauce;
    tick(0.2f);
    for (const Stream& s : streams) EXPECT_EQ(step->saucePourAnims[s.sauce]->getFileName(), s.second) << s.sauce;
}

}  // namespace

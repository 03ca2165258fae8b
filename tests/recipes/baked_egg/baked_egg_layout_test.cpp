// Where the baked egg's steps put their things, on a screen taller than the
// design (scaleX 0.9375, scaleY 1.25, scaleMin 0.9375), so table points,
// screen points and parking each show: image, position, scale, z-order.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/globals.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/baked_egg/level1_2.h"
#include "support/scripted_cook.h"
#include "support/game_test.h"

namespace {

enum class Step { kLevel1, kLevel1_1, kLevel1_2 };
enum class Scale { kMin, kScreen, kOwn };  // scaleMin, (scaleX, scaleY), as given for a child

// One row for each checked node: the test opens the row's step, fetches the node through the
// getter and compares it with the remaining fields. The name also becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
struct Placed {
    const char* name;
    Step step;
    std::function<bw::Node*(CookingStep&)> node;
    const char* image;  // nullptr: not a sprite's image to check
    DesignPoint at;     // a child's: raw, in its parent's space
    bw::Vec2 parked;    // design units beyond the screen (times the scales)
    Scale scale;
    // Read only for Scale::kOwn; rows with another scale put 0 here.
    float ownScale;
    int zOrder;
};

// Lets rows for different steps share one getter type by casting the step back to S. The cast is
// not checked at run time, so the Step in a row must name the same class as its getter, or the
// getter would work on an object of the wrong type.
template <class S>
std::function<bw::Node*(CookingStep&)> of(bw::Node* (*get)(S&)) {
    return [get](CookingStep& step) { return get(static_cast<S&>(step)); };
}

// S is given explicitly so that the lambda can convert to the function pointer of() takes;
// template deduction would not look through that conversion. The lambda must also capture nothing
// and return exactly bw::Node*, which is why the return type is spelled out for members that are
// sprites.
#define NODE(S, expr) of<S>([](S& s) -> bw::Node* { return expr; })

// Parked things are checked where they wait beyond the screen: with the scales named above, 900
// upwards comes to 900 * 1.25 = 1125 and 900 to the right to 900 * 0.9375 = 843.75. The fry
// particle's own scale is 0.5 * 0.9375 = 0.46875.
const Placed kPlaced[] = {
    {"Background", Step::kLevel1, NODE(Level1, s.bgSprite), "scene_bg3.png", atS(384, 512), {}, Scale::kScreen, 0, 0},
    {"Table", Step::kLevel1, NODE(Level1, s.tableSprite), "scene_bg4.png", atS(384, 444.111725f), {}, Scale::kScreen,
     0, 0},
    {"Stove", Step::kLevel1, NODE(Level1, s.stoveSprite), "BE1_bake_stove.png", atT(249.221817f, 402.180756f), {},
     Scale::kMin, 0, 1},
    {"Knob", Step::kLevel1, NODE(Level1, s.knobSprite), "BE1_stove_button.png", atT(187.323685f, 197.517548f), {},
     Scale::kMin, 0, 1},
    {"GarlicLayer", Step::kLevel1, NODE(Level1, s.panGarlic), "BE1_pan_garlic.png", atT(243.231674f, 409.16922f), {},
     Scale::kMin, 0, 1},
    {"FryParticle", Step::kLevel1, NODE(Level1, s.fryParticle), nullptr, atT(242.233337f, 411.165955f), {}, Scale::kOwn,
     0.5f * 0.9375f, 2},
    {"OilBottleParked", Step::kLevel1, NODE(Level1, s.items[1]), "BE1_oil_1.png", atS(586.666504f, 716.663208f),
     {0, 900}, Scale::kMin, 0, 1},
    {"OilStream", Step::kLevel1, NODE(Level1, s.oilPourAnim), "Levle1_1cf_oil_ani1.png", atT(242.233337f, 497.024658f),
     {}, Scale::kMin, 0, 1},
    {"GarlicPieces", Step::kLevel1, NODE(Level1, s.garlicParticle), nullptr, atRaw(128.25377f, 7.97998f), {},
     Scale::kOwn, 1, 0},
    {"SpatulaParked", Step::kLevel1, NODE(Level1, s.items[9]), "Level_1cf_spatula_1.png", atS(450.889923f, 581.88501f),
     {0, 900}, Scale::kMin, 0, 1},
    {"PureeInTheBowl", Step::kLevel1, NODE(Level1, s.pureeContent), "BE1_tomato_puree.png",
     atRaw(106.50159f, 24.636353f), {}, Scale::kOwn, 1, 1},
    {"PureeStream", Step::kLevel1, NODE(Level1, s.pureePourAnim), "tomato_ani1.png", atS(242.233337f, 497.024658f), {},
     Scale::kMin, 0, 20},
    {"Pot", Step::kLevel1_1, NODE(Level1_1, s.potSprite), "BE2_pot_back.png", atS(383.001617f, 413.162659f), {},
     Scale::kScreen, 0, 0},
    {"EggDishParked", Step::kLevel1_1, NODE(Level1_1, s.eggDish), "BE2_dish.png", atS(625.602356f, 557.924438f),
     {900, 0}, Scale::kScreen, 0, 0},
    {"SecondDishEgg", Step::kLevel1_1, NODE(Level1_1, s.dishEgg2), "Level_1MoveEgg.png", atRaw(68.101868f, 72.486816f),
     {}, Scale::kOwn, 0.7f, 1},
    {"SpoonParked", Step::kLevel1_1, NODE(Level1_1, s.spoonSprite), "BE2_spoon_1.png", atS(712.459412f, 708.676331f),
     {900, 0}, Scale::kScreen, 0, 0},
    {"SpoonLoad", Step::kLevel1_1, NODE(Level1_1, s.spoonContent), "BE2_spoon_2.png", atRaw(41.060791f, 28.573914f), {},
     Scale::kOwn, 1, 1},
    {"HerbsParked", Step::kLevel1_1, NODE(Level1_1, s.herbsSprite), "mix_herbs_1.png", atS(655.553101f, 601.852112f),
     {900, 0}, Scale::kMin, 0, 1},
    {"PotTable", Step::kLevel1_1, NODE(Level1_1, s.tableSprite), "scene_bg1.png", atS(384, 328.302338f), {},
     Scale::kScreen, 0, 0},
    {"Oven", Step::kLevel1_2, NODE(Level1_2, s.ovenSprite), "oven_1.png", atT(399.973694f, 597.858704f), {},
     Scale::kMin, 0, 0},
    {"OpenDoor", Step::kLevel1_2, NODE(Level1_2, s.ovenDoorSprite), "oven_3.png", atT(397.97702f, 597.858704f), {},
     Scale::kMin, 0, 0},
    {"PotBeforeTheOven", Step::kLevel1_2, NODE(Level1_2, s.dishSprite), "BE2_pot_oven1.png",
     atT(350.055878f, 419.152832f), {}, Scale::kMin, 0, 5},
};

class BakedEggLayoutTest : public GameTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(BakedEggLayoutTest, StandsWhereItsStepPutsIt) {
    const Placed& p = GetParam();
    // Has to come before the scene opens, so that the step lays itself out for this screen. From a
    // design of 768 by 1024 the scales are 720 / 768 = 0.9375 and 1280 / 1024 = 1.25.
    cook::launchScreen(720, 1280);
    CookingStep* step = nullptr;
    switch (p.step) {
        case Step::kLevel1: step = openScene<Level1>(); break;
        case Step::kLevel1_1: step = openScene<Level1_1>(); break;
        case Step::kLevel1_2: step = openScene<Level1_2>(); break;
    }
    ASSERT_NE(step, nullptr);
    bw::Node* node = p.node(*step);
    ASSERT_NE(node, nullptr);
    // The particle rows have no image and skip this; for the others the cast also proves that the
    // node is a sprite.
    if (p.image) {
        auto* sprite = dynamic_cast<bw::Sprite*>(node);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFileName(), p.image);
    }
    // at() turns the design point into the position the node should have. The parking offset is
    // scaled apart and added, and is zero for things that stand in their place.
    const bw::Vec2 expected = step->at(p.at) + bw::Vec2(p.parked.x * GolbalscaleX, p.parked.y * GolbalscaleY);
    EXPECT_NEAR(node->getPositionX(), expected.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), expected.y, 1e-3);
    // On this screen kMin and kScreen agree in x, 0.9375, so only y tells them apart: 0.9375 for
    // the one and 1.25 for the other.
    switch (p.scale) {
        case Scale::kMin:
            EXPECT_FLOAT_EQ(node->getScaleX(), step->scaleMin);
            EXPECT_FLOAT_EQ(node->getScaleY(), step->scaleMin);
            break;
        case Scale::kScreen:
            EXPECT_FLOAT_EQ(node->getScaleX(), step->scaleX);
            EXPECT_FLOAT_EQ(node->getScaleY(), step->scaleY);
            break;
        case Scale::kOwn: EXPECT_FLOAT_EQ(node->getScale(), p.ownScale); break;
    }
    EXPECT_EQ(node->getLocalZOrder(), p.zOrder);
}

INSTANTIATE_TEST_SUITE_P(Table, BakedEggLayoutTest, ::testing::ValuesIn(kPlaced),
                         [](const ::testing::TestParamInfo<Placed>& info) { return info.param.name; });

}  // namespace

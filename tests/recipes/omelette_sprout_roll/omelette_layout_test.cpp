// What the omelette sprout roll's steps are before the first touch, on a
// screen of other proportions than the design (T() and S() points part):
// place, image, parent, z-order, scale and the waiting state of the nodes
// the play relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/omelette_sprout_roll/level2.h"
#include "recipes/omelette_sprout_roll/level2_1.h"
#include "recipes/omelette_sprout_roll/level2_2.h"
#include "support/game_test.h"
#include "support/scripted_cook.h"

namespace {

// Checks freshly opened cooking steps against tables of expected node state. Each row pairs a
// getter with the values its node must have, and expectLayout runs the getter on the live step and
// works out the expected place and size from that step's own scales. The tables therefore hold
// design values and named scale rules, with no figure tied to one screen. The fixture picks a
// screen where the two axis scales differ, since otherwise a mix-up of the rules would pass
// unseen. What a table cannot hold, such as anchors, tags and particle settings, is checked in the
// tests after it.
enum class Scale { kMin, kScreen, kOne, kZero, kHalfMin, kSixTenths };
// Where a parked node waits: 900 design units beyond its place.
enum class Parked { kNo, kAbove, kRight };

struct LayoutRow {
    const char* what;
    // A getter and not a pointer, because the tables are built before any step exists. It takes
    // the base class so that rows of all three steps fit one type.
    std::function<bw::Node*(CookingStep&)> node;
    const char* image;     // "" for a particle system
    bool onLayer;          // a child of the step itself, else of another sprite
    DesignPoint at;        // its place (raw for a child of a sprite)
    Parked parked;
    int z;
    Scale scale;
    bool visible;
    int opacity;
};

// The step type is deduced from the member pointer. The cast is to a reference, so a row used with
// the wrong step throws std::bad_cast and does not read a foreign object.
template <class Step, class Node>
std::function<bw::Node*(CookingStep&)> of(Node* Step::*member) {
    return [member](CookingStep& s) -> bw::Node* { return dynamic_cast<Step&>(s).*member; };
}
// The index is captured by value, as the getter outlives this call. at() throws on an index past
// the end.
std::function<bw::Node*(CookingStep&)> item(int i) {
    return [i](CookingStep& s) -> bw::Node* { return s.items.at(static_cast<std::size_t>(i)); };
}
// Needs no cast, because the member belongs to CookingStep itself; such a row works for any step.
template <class Node>
std::function<bw::Node*(CookingStep&)> base(Node* CookingStep::*member) {
    return [member](CookingStep& s) -> bw::Node* { return s.*member; };
}

const DesignPoint kPan = atT(243.231674f, 409.16922f);
const DesignPoint kDock = atS(586.666504f, 716.663208f);

// Nodes that wait unseen do so in different ways: the oil layer has scale 0, the herbs and sprout
// layers opacity 0, and the oil stream is not visible. Hence a row states all three values, and
// "visible" is true for a layer that shows nothing yet.
const LayoutRow kLevel2[] = {
    {"stove", base(&CookingStep::stoveSprite), "BE1_bake_stove.png", true, atT(249.221817f, 402.180756f),
     Parked::kNo, 1, Scale::kMin, true, 255},
    {"knob", base(&CookingStep::knobSprite), "BE1_stove_button.png", true, atT(187.323685f, 197.517548f),
     Parked::kNo, 1, Scale::kMin, true, 255},
    {"oil layer", of(&Level2::panOil), "BE1_pan_oil.png", true, kPan, Parked::kNo, 1, Scale::kZero, true, 255},
    {"herbs layer", of(&Level2::panHerbs), "SP1_pan_herbs.png", true, kPan, Parked::kNo, 1, Scale::kMin, true, 0},
    {"sprout layer", of(&Level2::panSprout), "SP1_pan_sprout.png", true, kPan, Parked::kNo, 1, Scale::kMin, true,
     0},
    {"fry particle", base(&CookingStep::fryParticle), "", true, atT(242.233337f, 411.165955f), Parked::kNo, 2,
     Scale::kHalfMin, true, 255},
    {"oil bottle", item(1), "BE1_oil_1.png", true, kDock, Parked::kAbove, 1, Scale::kMin, true, 255},
    {"oil stream", base(&CookingStep::oilPourAnim), "Levle1_1cf_oil_ani1.png", true,
     atT(242.233337f, 497.024658f), Parked::kNo, 1, Scale::kMin, false, 255},
    {"garlic on its plate", of(&Level2::garlicContent), "BE1_plate_garlic.png", false, atRaw(160, 100),
     Parked::kNo, 1, Scale::kOne, true, 255},
    {"sprouts' particle", of(&Level2::sproutParticle), "", false, atRaw(148.253769f, 7.97998f), Parked::kNo, 0,
     Scale::kOne, true, 255},
    {"pepper shaker", item(6), "pepper_1.png", true, kDock, Parked::kAbove, 1, Scale::kMin, true, 255},
    {"spatula", item(10), "Level_1cf_spatula_1.png", true, atS(450.889923f, 581.88501f), Parked::kAbove, 1,
     Scale::kMin, true, 255},
};

// The second dish egg is a child of another sprite, so its 0.6 is its own local scale; scaleMin is
// not multiplied in.
const LayoutRow kLevel2_1[] = {
    {"bowl", of(&Level2_1::bowlSprite), "SP2_bowl.png", true, atT(384, 512), Parked::kNo, 0, Scale::kMin, true,
     255},
    {"third egg in the bowl", of(&Level2_1::bowlEgg3), "SP2_egg_3.png", true, atT(384, 512), Parked::kNo, 0,
     Scale::kMin, true, 0},
    {"dish", of(&Level2_1::eggDish), "SP2_small_bowl.png", true, atT(641, 742), Parked::kRight, 0, Scale::kMin,
     true, 255},
    {"second dish egg", of(&Level2_1::dishEgg2), "Level_1MoveEgg.png", false, atRaw(117.5f, 152.5f),
     Parked::kNo, 1, Scale::kSixTenths, true, 255},
    {"free egg", of(&Level2_1::freeEgg), "Level_1MoveEgg.png", true, atT(625.602356f, 557.924438f), Parked::kNo,
     0, Scale::kMin, false, 255},
    {"whisk", of(&Level2_1::whiskSprite), "stir.png", true, atT(504, 738), Parked::kAbove, 1, Scale::kMin, true,
     255},
};

// The stream has the same place and image as in the pan fry table but z-order 20 in place of 1, so
// the rows cannot be shared. Opacity is compared exactly: the 254 of the sprouts bowl is not
// interchangeable with 255.
const LayoutRow kLevel2_2[] = {
    {"capsicum layer", of(&Level2_2::panCapsicum), "SP2_pan_chilli.png", true, kPan, Parked::kNo, 1, Scale::kMin,
     true, 0},
    {"omelette", of(&Level2_2::panOmelette), "SP2_pan_ani0.png", true, kPan, Parked::kNo, 1, Scale::kZero, true,
     255},
    {"roll", of(&Level2_2::panRoll), "SP2_pan_ani6_2.png", true, atT(248, 414), Parked::kNo, 1, Scale::kMin,
     false, 255},
    {"stream", base(&CookingStep::oilPourAnim), "Levle1_1cf_oil_ani1.png", true, atT(242.233337f, 497.024658f),
     Parked::kNo, 20, Scale::kMin, false, 255},
    {"onion bowl", item(2), "SP2_small_bowl.png", true, kDock, Parked::kAbove, 1, Scale::kMin, true, 255},
    {"egg liquid bowl", item(4), "SP2_bowl1.png", true, kDock, Parked::kAbove, 1, Scale::kScreen, true, 255},
    {"egg liquid", of(&Level2_2::eggLiquidContent), "SP2_bowl3.png", false, atRaw(12.833496f, 115.33679f),
     Parked::kNo, 1, Scale::kOne, true, 255},
    {"sprouts bowl", item(5), "SP2_bowl1.png", true, kDock, Parked::kAbove, 1, Scale::kScreen, true, 254},
    {"spoon", of(&Level2_2::spoonSprite), "SP2_spoon1.png", true, atS(712, 886), Parked::kAbove, 1,
     Scale::kScreen, true, 255},
    {"sprouts on the spoon", of(&Level2_2::sproutSpoonContent), "SP2_spoon2.png", false, atRaw(48.5f, 42.5f),
     Parked::kNo, 1, Scale::kOne, false, 255},
    {"tap hand", base(&CookingStep::tapHintHand), "Indication_Hand_Anim_1.png", true, atS(281, 419), Parked::kNo,
     10, Scale::kScreen, false, 255},
};

class OmeletteLayoutTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Taller than the design: scaleY > scaleX = scaleMin.
        setVisibleSize(720, 1280);
        // Has to follow setVisibleSize, so that the scales belong to the new screen size.
        cook::useScreenScales();
    }

    // The count is passed separately because the array decays to a pointer. Call it right after
    // opening the step: time that passes may move the nodes away from their waiting state.
    void expectLayout(CookingStep& s, const LayoutRow* rows, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const LayoutRow& r = rows[i];
            SCOPED_TRACE(r.what);
            bw::Node* n = r.node(s);
            // A fatal check leaves only this helper: the remaining rows are skipped, but the
            // calling test goes on.
            ASSERT_NE(n, nullptr);
            // An empty image name skips the check. A particle system is no sprite, so the cast
            // would yield null.
            if (*r.image) {
                EXPECT_EQ(textureFileOf(dynamic_cast<bw::Sprite*>(n)), r.image);
            }
            EXPECT_EQ(n->getParent() == &s, r.onLayer);
            bw::Vec2 at = s.at(r.at);
            // The parking offset follows the scale of its own axis, not scaleMin. With a scaleY of
            // 1.25, a node parked above waits 1125 points over its place.
            if (r.parked == Parked::kAbove) at.y += 900 * s.scaleY;
            if (r.parked == Parked::kRight) at.x += 900 * s.scaleX;
            EXPECT_NEAR(n->getPositionX(), at.x, 0.01f);
            EXPECT_NEAR(n->getPositionY(), at.y, 0.01f);
            EXPECT_EQ(n->getLocalZOrder(), r.z);
            const float k = s.scaleMin;
            float sx = 1, sy = 1;
            // These are local scales, as getScaleX returns them. kOne has nothing to do because sx
            // and sy start at 1.
            switch (r.scale) {
                case Scale::kMin: sx = sy = k; break;
                case Scale::kScreen: sx = s.scaleX; sy = s.scaleY; break;
                case Scale::kOne: break;
                case Scale::kZero: sx = sy = 0; break;
                case Scale::kHalfMin: sx = sy = 0.5f * k; break;
                case Scale::kSixTenths: sx = sy = 0.6f; break;
            }
            EXPECT_FLOAT_EQ(n->getScaleX(), sx);
            EXPECT_FLOAT_EQ(n->getScaleY(), sy);
            EXPECT_EQ(n->isVisible(), r.visible);
            EXPECT_EQ(n->getOpacity(), r.opacity);
        }
    }
};

TEST_F(OmeletteLayoutTest, PanFryStep) {
    auto* s = openScene<Level2>();
    ASSERT_NE(s, nullptr);
    // With equal scales the kScreen and kMin rows would expect the same numbers, and the table
    // would prove much less.
    ASSERT_NE(s->scaleX, s->scaleY);
    expectLayout(*s, kLevel2, std::size(kLevel2));
    EXPECT_EQ(s->knobSprite->getTag(), 21);
    EXPECT_EQ(ChoiseLevel, 2);
    // The plates' pieces fall from textures that wait out of sight.
    for (bw::ParticleSystemQuad* p : {s->garlicParticle, s->onionParticle, s->capsicumParticle, s->sproutParticle}) {
        EXPECT_FLOAT_EQ(p->getRotation(), -50);
        EXPECT_FALSE(p->isActive());
    }
    // 130 is -50 turned by 180 degrees, so these four systems point exactly opposite to the four
    // above.
    for (bw::ParticleSystemQuad* p : {s->saltParticle, s->pepperParticle, s->herbsParticle, s->chilliFlakesParticle}) {
        EXPECT_FLOAT_EQ(p->getRotation(), 130);
        EXPECT_FALSE(p->isActive());
    }
    EXPECT_FLOAT_EQ(s->onionParticle->getStartSize(), 80);
    EXPECT_FLOAT_EQ(s->sproutParticle->getStartSize(), 50);
}

TEST_F(OmeletteLayoutTest, EggCrackStep) {
    auto* s = openScene<Level2_1>();
    ASSERT_NE(s, nullptr);
    expectLayout(*s, kLevel2_1, std::size(kLevel2_1));
    EXPECT_EQ(s->freeEgg->getTag(), 10);
    // The whisk's place in the table is that of this anchor. Another anchor would shift the
    // picture while the position check still passed, so it needs a check of its own.
    EXPECT_EQ(s->whiskSprite->getAnchorPoint(), bw::Vec2(0.8f, 0.8f));
    EXPECT_EQ(s->subStep, 1);
    // Opening this step must not set the value the pan fry step sets. It also means that a 2 left
    // over from another test would fail here.
    EXPECT_NE(ChoiseLevel, 2);
}

TEST_F(OmeletteLayoutTest, OmeletteStep) {
    auto* s = openScene<Level2_2>();
    ASSERT_NE(s, nullptr);
    expectLayout(*s, kLevel2_2, std::size(kLevel2_2));
    // The upper right corner is the spoon's anchor, so the table's place for it is that corner and
    // not its middle.
    EXPECT_EQ(s->spoonSprite->getAnchorPoint(), bw::Vec2(1, 1));
    EXPECT_EQ(s->eggLiquidContent->getAnchorPoint(), bw::Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(s->onionParticle->getStartSize(), 80);
    EXPECT_FALSE(s->capsicumParticle->isActive());
}

}  // namespace

// The mechanics handing over to one another in a stove step played by
// touches alone: knob on, oil pour, powder shake, threshold stir, knob off,
// Next.
#include <gtest/gtest.h>

#include "engine/scene/menu_item.h"
#include "recipes/mechanics/mechanics_fixture.h"
#include "recipes/mechanics/pan_step.h"

namespace {

// The helpers wait for a state instead of a fixed time, so the chain doesn't depend on how long
// each mechanic takes; the limits only keep a stuck step from hanging the test.
class ChainTest : public MechanicsTest {
protected:
    // Ticks until the step takes touches again (at most `seconds`).
    void waitForInput(float seconds = 10) {
        // Goes frame by frame and stops at the first one that takes touches. A failed ASSERT
        // leaves only this helper, not the test that called it.
        for (float t = 0; t < seconds && !step->takesTouches(); t += kFrame) tickFrames(1);
        ASSERT_TRUE(step->takesTouches());
    }
    // Waits until item i stands still on screen.
    void waitForItem(int i) {
        bw::Sprite* item = step->items[static_cast<std::size_t>(i)];
        for (int frames = 0; frames < 600 && item->getNumberOfRunningActions() > 0; ++frames) tickFrames(1);
        // An item can come to rest shortly before input returns, so both are awaited before the
        // next touch.
        waitForInput();
    }
};

TEST_F(ChainTest, AStoveStepPlaysThroughToTheNextButton) {
    openReady([](MechanicsTestStep& s) {
        Stove& stove = s.addStove(defaultStoveDef());
        bw::Sprite* panOil = s.addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero);
        bw::Sprite* panSalt = s.addPanLayer("BE1_pan_salt.png", PanLayerStart::kTransparent);
        bw::Sprite* panTomato = s.addPanLayer("BE1_pan_tomato.png", PanLayerStart::kTransparent);
        // The checks below use these positions: 0 is the oil, 1 the salt, 2 the tomato.
        s.layers = {panOil, panSalt, panTomato};
        s.addFryParticle();
        s.addOilPourAnim();
        IngredientQueue& queue = s.addQueue(defaultQueueDef());

        ItemDef oil = defaultItemDef();
        oil.image = "BE1_oil_1.png";
        OilPourDef pour = defaultOilPourDef();
        pour.panLayer = panOil;
        oil.use = pour;
        queue.addItem(oil);

        ItemDef salt = defaultItemDef();
        salt.image = "salt_1.png";
        salt.dragTarget = atS(257.208679f, 527.973755f);
        salt.particle = ParticleChild("pour_sugar.plist", {54.85544f, 179.27896f}, 130);
        ShakeDef shake = defaultShakeDef();
        shake.panLayer = panSalt;
        salt.use = shake;
        queue.addItem(salt);

        ItemDef spatula = defaultItemDef();
        spatula.image = "Level_1cf_spatula_1.png";
        spatula.home = atS(450.889923f, 581.88501f);
        StirDef stir = defaultStirDef();
        stir.turningLayers = {panSalt, panTomato};
        // The count passes three marks: 100 shows the tomato, 150 has no action of its own, and
        // 200, the last, thins the oil and ends the stir.
        stir.thresholds = {{100, [panTomato] { panTomato->setOpacity(255); }},
                           {150, nullptr},
                           {200, [panOil] { panOil->setOpacity(165); }}};
        // Keeps the count at 200 after the stir is over, where the test reads it.
        stir.resetCount = false;
        // The capture refers to the stove that addStove returned, not to a local of this builder,
        // so it can still be used when the stir ends much later.
        stir.continuation = [&stove] { stove.freeKnob(); };
        spatula.use = stir;
        queue.addItem(spatula);
    });

    // The knob-on swipe shows the way; slide the knob on.
    tick(0.5f);
    EXPECT_TRUE(step->hintHands[2]->isVisible());
    lightStove();
    waitForItem(1);

    ASSERT_TRUE(dropItem(1));  // oil
    waitForItem(2);
    // The oil layer began at scale zero, so the full scale shows that the pour has run to its end.
    EXPECT_FLOAT_EQ(step->layers[0]->getScale(), step->scaleMin);
    EXPECT_TRUE(step->hintHands[1]->isVisible());

    ASSERT_TRUE(dropItem(2));  // salt
    waitForItem(3);
    EXPECT_EQ(step->layers[1]->getOpacity(), 255);

    // Rub the spatula over the pan.
    touchDown(step->items[3]->getPosition());
    ASSERT_TRUE(step->isDragging);
    // The finger goes back and forth between two points so that every event is a real move. The
    // stir lets go of the spatula by itself at the last threshold, which ends the loop; 400 moves
    // are the upper limit.
    for (int i = 0; step->isDragging && i < 400; ++i) touchMove(i % 2 ? bw::Vec2(420, 470) : bw::Vec2(380, 480));
    EXPECT_EQ(step->stirCount, 200);
    EXPECT_EQ(step->layers[2]->getOpacity(), 255);
    EXPECT_EQ(step->layers[0]->getOpacity(), 165);
    // The knob is still locked right after the stir and comes free about 2 s later.
    EXPECT_EQ(step->knobSprite->getOpacity(), 254);
    tick(2.1f);
    EXPECT_EQ(step->knobSprite->getOpacity(), 255);
    waitForInput();
    tick(1.5f);
    EXPECT_TRUE(step->hintHands[3]->isVisible());

    // Slide the knob off: the step ends.
    const bw::Vec2 knob = step->knobSprite->getPosition();
    touchDown(knob);
    touchMove(knob - bw::Vec2(10, 0));
    touchUp(knob - bw::Vec2(10, 0));
    EXPECT_FALSE(step->flameSprite->isVisible());
    EXPECT_TRUE(step->nextButton->isVisible());
    // The button's position is relative to its parent, while a tap needs world coordinates.
    tap(step->nextButton->getParent()->convertToWorldSpace(step->nextButton->getPosition()));
    tick(0.5f);
    EXPECT_EQ(step->routes, 1);
}

}  // namespace

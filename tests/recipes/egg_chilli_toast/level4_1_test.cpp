// The spreading step's misplays: a loaded spoon let go keeps its load.
#include "recipes/egg_chilli_toast/level4_1.h"

#include "engine/scene/sprite.h"
#include "popups/ring_alert_extra.h"
#include "support/cook_targets.h"
#include "recipes/egg_chilli_toast/toast_fixture.h"

namespace {

class Level4_1Test : public ToastTest {};

TEST_F(Level4_1Test, ALoadedSpoonLetGoKeepsItsLoadAndTheBowlShrinksOnlyTwice) {
    auto* scene = openStep<Level4_1>();
    tick(1.6f);
    EXPECT_EQ(played("apply egg stuff on bread.mp3"), 1);
    ASSERT_TRUE(waitReady(scene->spoonSprite));
    const bw::Vec2 home = scene->spoonSprite->getPosition();
    EXPECT_EQ(home, scene->S(681, 903));
    // Taken and let go beside the bread: home again, loaded; the pointer
    // hides and comes back over the spoon 0.6 s later, input on throughout.
    touchDown(centreOf(scene->spoonSprite));
    EXPECT_TRUE(scene->spoonContent->isVisible());
    EXPECT_FLOAT_EQ(scene->bowlContent->getScale(), 0.8f);
    touchMove(scene->S(500, 600));
    touchUp(scene->S(500, 600));
    EXPECT_FALSE(scene->hintHands[1]->isVisible());
    EXPECT_TRUE(inputOn());
    tick(0.65f);
    EXPECT_TRUE(scene->hintHands[1]->isVisible());
    EXPECT_EQ(scene->hintHands[1]->getPosition().x, scene->S(591, 897).x);
    tick(0.1f);
    EXPECT_EQ(scene->spoonSprite->getPosition(), home);
    EXPECT_EQ(scene->spoonSprite->getLocalZOrder(), 5);
    EXPECT_TRUE(scene->spoonContent->isVisible());
    const bw::Rect bread = scene->at(rectS(159.999985f, 352, 150, 150));
    for (int spoonful = 1; spoonful <= 2; ++spoonful) {
        ASSERT_TRUE(waitReady(scene->spoonSprite)) << spoonful;
        ASSERT_TRUE(dragInto(scene->spoonSprite, bread)) << spoonful;
        tick(1.35f);
        EXPECT_FLOAT_EQ(scene->breadMixture->getScale(), 0.5f * static_cast<float>(spoonful) * scene->scaleMin);
    }
    // The first spoonful was taken by the released grab: two in all.
    EXPECT_FLOAT_EQ(scene->bowlContent->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(scene->bowlContent->getPositionY(), 201);
    // The step end 1.7 s after the last drop; input 1.5 s after that.
    EXPECT_FALSE(scene->nextButton->isVisible());
    tick(0.4f);
    EXPECT_TRUE(scene->nextButton->isVisible());
    EXPECT_FALSE(inputOn());
    tick(1.5f);
    EXPECT_TRUE(inputOn());
    ASSERT_TRUE(tapNext());
}

// The exit alert opened while the spoon is held keeps the finger's release
// from the step: the spoon stays where it was with the hold set. Taken
// again there and let go, it goes to its own place, not to that spot.
TEST_F(Level4_1Test, TheSpoonAlwaysGoesHomeToItsOwnPlace) {
    auto* scene = openStep<Level4_1>();
    tick(1.6f);
    ASSERT_TRUE(waitReady(scene->spoonSprite));
    const bw::Vec2 home = scene->S(681, 903);
    const bw::Vec2 left = scene->S(520, 620);
    touchDown(centreOf(scene->spoonSprite));
    touchMove(left);
    releaseKey();
    touchUp(left);
    ASSERT_TRUE(scene->isDragging);
    RingAlertExtra* alert = firstChildOf<RingAlertExtra>(scene);
    ASSERT_NE(alert, nullptr);
    tick(1.0f);
    const bw::Rect close = cook::worldBox(alert->getCloseButton());
    tap({close.getMidX(), close.getMidY()});
    tick(0.5f);
    ASSERT_TRUE(waitReady(scene->spoonSprite));
    EXPECT_EQ(scene->spoonSprite->getPosition(), left);
    touchDown(centreOf(scene->spoonSprite));
    touchMove(left + bw::Vec2(-20, 0));
    touchUp(left + bw::Vec2(-20, 0));
    tick(0.8f);
    EXPECT_EQ(scene->spoonSprite->getPosition(), home);
}

}  // namespace

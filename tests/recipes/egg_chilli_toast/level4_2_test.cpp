// The toasting step played through on two screen shapes, and its misplays.
#include "recipes/egg_chilli_toast/level4_2.h"

#include "engine/particles/particle_system_quad.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "serving/eating_screen.h"
#include "recipes/egg_chilli_toast/toast_fixture.h"

namespace {

class Level4_2Test : public ToastTest, public ::testing::WithParamInterface<bw::Size> {
protected:
    Level4_2* open() {
        setVisibleSize(GetParam().width, GetParam().height);
        scene = openStep<Level4_2>();
        tick(1.05f);
        return scene;
    }
    bw::Rect zone(float w) const { return scene->at(rectS(243.231674f, 400.184021f, w, w)); }
    bw::Sprite* item(int i) const { return scene->items[static_cast<std::size_t>(i)]; }
    // Lights the stove and waits for the butter bowl to rest at the dock.
    void light() {
        slideKnob(10);
        ASSERT_TRUE(waitReady(item(Level4_2::kButterBowl)));
    }
    void butterIn() {
        ASSERT_TRUE(dragInto(item(Level4_2::kButterBowl), zone(100)));
        ASSERT_TRUE(waitReady(scene->breadItem));
    }
    void breadIn() {
        ASSERT_TRUE(dragInto(scene->breadItem, zone(50)));
        ASSERT_TRUE(waitReady(item(Level4_2::kLid)));
    }

    Level4_2* scene = nullptr;
};

TEST_P(Level4_2Test, ButterBreadAndLidThenTheKnobOffLiftsTheLid) {
    open();
    EXPECT_EQ(ChoiseLevel, 0);  // the recipe's first step stores it
    slideKnob(10);
    EXPECT_TRUE(scene->flameSprite->isVisible());
    tick(1.25f);
    EXPECT_EQ(played("add butter.mp3"), 1);
    EXPECT_TRUE(scene->hintHands[1]->isVisible());
    ASSERT_TRUE(waitReady(item(Level4_2::kButterBowl)));
    EXPECT_EQ(item(Level4_2::kButterBowl)->getPosition(), scene->S(571, 710));
    // The butter lies with its lower-left corner on the bowl's.
    const bw::Size butter = scene->butterContent->getContentSize();
    EXPECT_EQ(scene->butterContent->getPosition(), bw::Vec2(butter.width / 2, butter.height / 2));

    // Butter: it melts for 5 s from 1 s after the drop; the bread comes
    // in during the melt and input is back at 5.8 s.
    ASSERT_TRUE(dragInto(item(Level4_2::kButterBowl), zone(100)));
    tick(1.05f);
    EXPECT_FALSE(scene->butterContent->isVisible());
    EXPECT_TRUE(scene->panButter->isVisible());
    tick(2.7f);  // 3.75 s
    EXPECT_TRUE(scene->fryParticle->isActive());
    EXPECT_GT(scene->panButter->getScale(), 0.01f);
    tick(2.0f);  // 5.75 s
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(scene->breadItem->getPosition(), scene->S(571, 710));
    EXPECT_EQ(played("baked bread in pan.mp3"), 1);
    tick(0.1f);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(item(Level4_2::kBreadPlate)->getOpacity(), 255);
    tick(0.3f);
    EXPECT_FLOAT_EQ(scene->panButter->getScale(), 0);
    EXPECT_FLOAT_EQ(scene->panButterLiquid->getScale(), scene->scaleMin);

    // Bread: taken off its plate, it lies in the pan; the plate leaves and
    // the lid comes in, silently pointed at.
    ASSERT_TRUE(dragInto(scene->breadItem, zone(50)));
    EXPECT_EQ(item(Level4_2::kBreadPlate)->getOpacity(), 254);
    tick(0.55f);
    EXPECT_TRUE(scene->panBread->isVisible());
    EXPECT_FALSE(scene->breadItem->isVisible());
    // The plate's exit time is 0: it leaves with the bread's landing and is
    // off to the right before the lid takes the dock.
    EXPECT_GT(item(Level4_2::kBreadPlate)->getNumberOfRunningActions(), 0);
    tick(1.1f);  // 1.65 s
    EXPECT_GT(item(Level4_2::kBreadPlate)->getPositionX(), scene->visibleSize.width);
    tick(1.6f);  // 3.25 s
    EXPECT_TRUE(scene->hintHands[1]->isVisible());
    EXPECT_FALSE(inputOn());
    tick(0.1f);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(item(Level4_2::kLid)->getPosition(), scene->S(571, 710));

    // Lid: the toast shows under it, then the knob may be turned off.
    ASSERT_TRUE(dragInto(item(Level4_2::kLid), zone(150)));
    tick(2.25f);
    EXPECT_EQ(scene->panToast->getOpacity(), 255);
    EXPECT_EQ(scene->knobSprite->getOpacity(), 254);
    tick(0.3f);
    EXPECT_EQ(scene->knobSprite->getOpacity(), 255);
    ASSERT_TRUE(waitReady());
    tick(1.5f);
    EXPECT_TRUE(scene->hintHands[3]->isVisible() || scene->hintHands[3]->getNumberOfRunningActions() > 0);
    EXPECT_FALSE(scene->nextButton->isVisible());
    slideKnob(-10);
    EXPECT_FALSE(scene->flameSprite->isVisible());
    EXPECT_TRUE(scene->nextButton->isVisible());
    tick(0.55f);
    EXPECT_EQ(item(Level4_2::kLid)->getPosition(), scene->S(571, 710));
    EXPECT_TRUE(scene->fryParticle->isActive());

    // Next: the eating scene.
    ASSERT_TRUE(tapNext());
    tick(3.5f);
    EXPECT_NE(firstChildOf<EatingScreen>(runningScene()), nullptr);
}

TEST_P(Level4_2Test, ItemsWaitTheirTurnAndMissesGoHome) {
    open();
    // The stove is off: the parked items are out of reach, and the knob
    // slid the wrong way does nothing.
    slideKnob(-10);
    EXPECT_FALSE(scene->flameSprite->isVisible());
    light();
    butterIn();
    // The lid is parked and the bowl used: touching where they stood takes
    // nothing but the bread.
    const bw::Vec2 dock = scene->S(571, 710);
    const bw::Vec2 plateHome = scene->breadItem->getPosition();
    // Released beside the 50 zone, within the 150 one: home again.
    const bw::Rect small = zone(50);
    const float w = scene->breadItem->getBoundingBox().size.width;
    const bw::Vec2 beside(small.getMaxX() + w / 2 + 3, small.getMidY());
    touchDown(dock);
    touchMove(beside);
    EXPECT_TRUE(scene->isDragging);
    touchUp(beside);
    EXPECT_EQ(item(Level4_2::kBreadPlate)->getOpacity(), 255);
    tick(0.75f);
    EXPECT_EQ(scene->breadItem->getPosition(), plateHome);
    EXPECT_EQ(scene->breadItem->getLocalZOrder(), 15);
    tick(0.1f);
    EXPECT_TRUE(scene->hintHands[1]->isVisible());
    // The knob is locked until the lid is on.
    slideKnob(-10);
    EXPECT_TRUE(scene->flameSprite->isVisible());
    breadIn();
    slideKnob(-10);
    EXPECT_TRUE(scene->flameSprite->isVisible());
    ASSERT_TRUE(dragInto(item(Level4_2::kLid), zone(150)));
    ASSERT_TRUE(waitReady());
    slideKnob(-1);  // any move that is not 2 to the right
    EXPECT_FALSE(scene->flameSprite->isVisible());
    slideKnob(10);  // once off, the knob stays off
    EXPECT_FALSE(scene->flameSprite->isVisible());
    EXPECT_EQ(scene->knobSprite->getOpacity(), 254);
}

INSTANTIATE_TEST_SUITE_P(Screens, Level4_2Test, ::testing::Values(bw::Size(768, 1024), bw::Size(720, 1280)));

}  // namespace

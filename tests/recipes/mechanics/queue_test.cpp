// The ingredient queue, the item grab, the drop zone and the jump-home
// return, with the baked egg's values and with a later step's (a drop zone
// of 100, items leaving to the left, a slower start).
#include <gtest/gtest.h>

#include "common/motion_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/move.h"
#include "recipes/mechanics/mechanics_fixture.h"
#include "recipes/mechanics/pan_step.h"

namespace {

struct QueueCase {
    const char* name;
    float zoneSize;
    int exitSide;
    float startDelay;
};

const QueueCase kQueueCases[] = {
    {"BakedEgg", 150, 4, 1.2f},
    {"SmallZoneLeftExit", 100, 1, 2.0f},
};

class QueueTest : public MechanicsTest, public ::testing::WithParamInterface<QueueCase> {
protected:
    // Two plain items and a shaker, with the case's zone and exit side.
    void openQueue() {
        openReady([](MechanicsTestStep& s) {
            QueueDef queue = defaultQueueDef();
            queue.startDelay = GetParam().startDelay;
            auto withCase = [](ItemMaker make) -> ItemMaker {
                return [make](MechanicsTestStep& st) {
                    ItemDef def = make(st);
                    def.dropZone = rectS(243.231674f, 400.184021f, GetParam().zoneSize, GetParam().zoneSize);
                    def.exitSide = GetParam().exitSide;
                    return def;
                };
            };
            ItemMaker shaker = [](MechanicsTestStep&) {
                ItemDef def = defaultItemDef();
                def.image = "salt_1.png";
                def.use = defaultShakeDef();
                return def;
            };
            buildPanStep(s, {withCase(plainItem()), withCase(plainItem("BE1_oil_1.png")), shaker}, queue);
        });
    }
    bw::Sprite* item(int i) const { return step->items[static_cast<std::size_t>(i)]; }
    bw::Rect zone() const { return step->at(step->queue()->item(1).dropZone); }
    bw::Vec2 dock() const { return step->S(586.666504f, 716.663208f); }
};

TEST_P(QueueTest, ItemsWaitParkedAboveAndTheFirstComesInWithItsVoice) {
    openQueue();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(item(i)->getPosition(), dock() + bw::Vec2(0, 900 * step->scaleY)) << i;
        EXPECT_EQ(item(i)->getLocalZOrder(), 1);
        EXPECT_EQ(item(i)->getOpacity(), 255);
    }
    const bw::Vec2 knob = step->knobSprite->getPosition();
    touchDown(knob);
    touchMove(knob + bw::Vec2(10, 0));
    touchUp(knob + bw::Vec2(10, 0));
    // Sliding in: not yet to be taken.
    tick(0.8f);
    touchDown(item(1)->getPosition());
    EXPECT_FALSE(step->isDragging);
    touchUp(item(1)->getPosition());
    tick(GetParam().startDelay - 0.9f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(1)), 0);
    tick(0.1f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(1)), 1);
    EXPECT_TRUE(step->hintHands[1]->isVisible());
    tick(1.5f);
    EXPECT_EQ(item(1)->getPosition(), dock());
    EXPECT_EQ(item(2)->getPosition(), dock() + bw::Vec2(0, 900 * step->scaleY));
}

TEST_P(QueueTest, AGrabTakesTheItemUnderTheFingerAndAReleaseJumpsItBackThere) {
    openQueue();
    lightStove();
    tick(GetParam().startDelay);
    clearSounds();
    const bw::Vec2 grabAt = dock() + bw::Vec2(30, -20);
    touchDown(grabAt);
    ASSERT_TRUE(step->isDragging);
    EXPECT_EQ(step->itemIndex, 1);
    EXPECT_EQ(item(1)->getPosition(), grabAt);
    EXPECT_EQ(step->itemHome, grabAt);
    EXPECT_EQ(item(1)->getLocalZOrder(), 15);
    EXPECT_EQ(played("playSound.mp3"), 1);
    bw::Sprite* pointer = step->hintHands[1];
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_EQ(pointer->getPosition(), step->S(240.236633f, 572.89978f));
    EXPECT_FLOAT_EQ(pointer->getRotation(), 210);

    touchMove(grabAt + bw::Vec2(-60, -40));
    EXPECT_EQ(item(1)->getPosition(), grabAt + bw::Vec2(-60, -40));
    // A release stops every sound, the instruction voice too.
    playEffectOnce("voice 1.mp3");
    touchUp(grabAt + bw::Vec2(-60, -40));
    EXPECT_FALSE(step->isDragging);
    EXPECT_EQ(soundingEffectCount(), 0u);
    EXPECT_FALSE(pointer->isVisible());
    EXPECT_EQ(item(1)->getLocalZOrder(), 5);
    tick(0.25f);
    EXPECT_GT(item(1)->getPositionY(), grabAt.y + 50);  // the arc of the jump
    tick(0.3f);
    EXPECT_EQ(item(1)->getPosition(), grabAt);
    // Jumping home (0.5 s, then 0.2 s): not to be taken.
    touchDown(grabAt);
    EXPECT_FALSE(step->isDragging);
    touchUp(grabAt);
    EXPECT_FALSE(pointer->isVisible());
    tick(0.3f);
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_FLOAT_EQ(pointer->getRotation(), 180);
    EXPECT_EQ(pointer->getPosition().x, grabAt.x);
}

TEST_P(QueueTest, TheDropComesWithTheFirstMoveThatMeetsTheZone) {
    openQueue();
    lightStove();
    tick(GetParam().startDelay);
    const bw::Rect z = zone();
    const bw::Size size = item(1)->getBoundingBox().size;
    // The item's lower-left corner one unit right of the zone's upper-right.
    const bw::Vec2 outside(z.getMaxX() + 1 + size.width / 2, z.getMaxY() + 1 + size.height / 2);
    touchDown(dock());
    touchMove(outside);
    EXPECT_TRUE(step->isDragging);
    touchMove(outside - bw::Vec2(2, 2));
    EXPECT_FALSE(step->isDragging);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(step->hintHands[1]->isVisible());
}

TEST_P(QueueTest, LiftingTheFingerOverTheZoneDropsNothing) {
    openQueue();
    lightStove();
    tick(GetParam().startDelay);
    touchDown(dock());
    const bw::Vec2 over(zone().getMidX(), zone().getMidY());
    touchUp(over);
    EXPECT_FALSE(step->isDragging);
    tick(0.8f);
    EXPECT_EQ(item(1)->getPosition(), dock());
}

TEST_P(QueueTest, TheQueueAdvanceBringsTheNextItem) {
    openQueue();
    lightStove();
    tick(GetParam().startDelay);
    ASSERT_TRUE(dropItem(1));
    clearSounds();
    step->queue()->advance(kTipQueueTimes);
    const bw::Vec2 usedAt = item(1)->getPosition();
    tick(0.75f);
    tick(0.8f);
    const bw::Vec2 moved = item(1)->getPosition() - usedAt;
    if (GetParam().exitSide == 4) {
        EXPECT_NEAR(moved.y, 900 * step->scaleY, 0.01);
    } else {
        EXPECT_NEAR(moved.x, -900 * step->scaleX, 0.01);
    }
    tick(1.1f);  // t = 2.65
    EXPECT_EQ(item(2)->getPosition(), dock());
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 0);
    EXPECT_FALSE(inputOn());
    tick(0.1f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 1);
    EXPECT_TRUE(step->hintHands[1]->isVisible());
    EXPECT_FALSE(inputOn());
    tick(0.1f);
    EXPECT_TRUE(inputOn());
}

TEST_P(QueueTest, AShakerShowsItsHeldImageAndGetsItsRestImageBack) {
    openQueue();
    lightStove();
    tick(GetParam().startDelay);
    ASSERT_TRUE(dropItem(1));
    step->queue()->advance(kTipQueueTimes);
    tick(3);
    ASSERT_TRUE(dropItem(2));
    step->queue()->advance(kTipQueueTimes);
    tick(3);
    touchDown(dock());
    EXPECT_EQ(step->itemIndex, 3);
    EXPECT_EQ(image(item(3)), "salt_2.png");
    touchUp(dock());
    EXPECT_EQ(image(item(3)), "salt_1.png");
}

// What a touch takes when the knob and an item lie under it, and whether
// input stays on through the drop.
struct TakeCase {
    const char* name;
    bool oneTakePerTouch;
    bool inputOffAtDrop;
    bool itemTakenWithKnob;
};

const TakeCase kTakeCases[] = {
    {"BakedEgg", false, true, true},
    {"OneThingInputOn", true, false, false},
};

class TakeTest : public MechanicsTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakeTest, AKnobTouchAndADrop) {
    openReady([](MechanicsTestStep& s) {
        QueueDef queue = defaultQueueDef();
        queue.oneTakePerTouch = GetParam().oneTakePerTouch;
        ItemMaker item = [](MechanicsTestStep& st) {
            ItemDef def = plainItem()(st);
            def.inputOffAtDrop = GetParam().inputOffAtDrop;
            return def;
        };
        buildPanStep(s, {item, plainItem("BE1_oil_1.png")}, queue);
    });
    lightStove();
    tick(1.0f);
    bw::Sprite* first = step->items[1];
    ASSERT_EQ(first->getNumberOfRunningActions(), 0u);
    // The knob, freed for the test, under the first item.
    step->knobSprite->setOpacity(255);
    const bw::Vec2 home = first->getPosition();
    first->setPosition(step->knobSprite->getPosition());
    touchDown(step->knobSprite->getPosition());
    EXPECT_TRUE(step->isKnobTouched);
    EXPECT_EQ(step->isDragging, GetParam().itemTakenWithKnob);
    touchUp(step->knobSprite->getPosition());
    tick(1.0f);
    first->setPosition(home);
    step->knobSprite->setOpacity(254);

    ASSERT_TRUE(dropItem(1));
    EXPECT_EQ(inputOn(), !GetParam().inputOffAtDrop);
}

INSTANTIATE_TEST_SUITE_P(Values, TakeTest, ::testing::ValuesIn(kTakeCases),
                         [](const ::testing::TestParamInfo<TakeCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Values, QueueTest, ::testing::ValuesIn(kQueueCases),
                         [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// An item whose finger takes another sprite: the bread lying on its plate.
class CarriedItemTest : public MechanicsTest {};

TEST_F(CarriedItemTest, TheCarriedSpriteIsTakenWhileTheItemIsFreeAndGoesHomeAlone) {
    bw::Sprite* bread = nullptr;
    int drops = 0;
    openReady([&bread, &drops](MechanicsTestStep& s) {
        ItemMaker plate = [&bread, &drops](MechanicsTestStep& st) {
            ItemDef def = defaultItemDef();
            def.image = "HC1_bowl.png";
            def.raiseWhileHeld = false;
            def.build = [&bread, &st](bw::Sprite* sprite) {
                sprite->setOpacity(254);
                bread = bw::Sprite::create("CT_screen3_bread.png");
                bread->setPosition(sprite->getPosition());
                st.addChild(bread, 15);
                CommonExitEffect(bread, 4);
            };
            def.use = CustomDrop{[&drops](int) { ++drops; }};
            return def;
        };
        buildPanStep(s, {plate});
        s.queue()->item(1).carried = bread;
    });
    lightStove();
    CommonEntryEffect(bread, 4);
    tick(1.5f);
    bw::Sprite* plate = step->items[1];
    const bw::Vec2 home = plate->getPosition();
    ASSERT_EQ(bread->getPosition(), home);
    // The plate not yet free: nothing is taken.
    touchDown(home);
    EXPECT_FALSE(step->isDragging);
    touchUp(home);
    plate->setOpacity(255);
    // Taken and carried: the bread moves, the plate stays; let go, the
    // bread alone jumps home at its own z-order.
    touchDown(home);
    ASSERT_TRUE(step->isDragging);
    touchMove(home + bw::Vec2(-60, 0));
    EXPECT_EQ(bread->getPosition(), home + bw::Vec2(-60, 0));
    EXPECT_EQ(plate->getPosition(), home);
    touchUp(home + bw::Vec2(-60, 0));
    tick(0.75f);
    EXPECT_EQ(bread->getPosition(), home);
    EXPECT_EQ(bread->getLocalZOrder(), 15);
    // Its drop zone meets the bread's box, not the plate's.
    EXPECT_TRUE(dragInto(bread, step->at(step->queue()->item(1).dropZone)));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(plate->getPosition(), home);
}

// A touch on two items lying one over the other, with and without the
// rule that one touch takes one thing.
struct OverlapCase {
    const char* name;
    bool oneTake;
    int expectItem;  // itemIndex after the touch
};

const OverlapCase kOverlapCases[] = {
    {"EveryItemUnderTheFinger", false, 2},
    {"TheFirstItemAlone", true, 1},
};

class OverlapTest : public MechanicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, OneTouchOnTwoItems) {
    const OverlapCase c = GetParam();
    openReady([c](MechanicsTestStep& s) {
        QueueDef queue = defaultQueueDef();
        queue.oneTakePerTouch = c.oneTake;
        buildPanStep(s, {plainItem(), plainItem("BE1_oil_1.png")}, queue);
    });
    const bw::Vec2 at = step->S(400, 300);
    for (int i = 1; i <= 2; ++i) step->items[static_cast<std::size_t>(i)]->setPosition(at);
    touchDown(at);
    EXPECT_EQ(step->itemIndex, c.expectItem);
    EXPECT_TRUE(step->isDragging);
}

INSTANTIATE_TEST_SUITE_P(Values, OverlapTest, ::testing::ValuesIn(kOverlapCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST_F(MechanicsTest, AHomeTakenBeforeTheGrabsJumpSendsTheItemBackToItsDock) {
    openReady([](MechanicsTestStep& s) {
        QueueDef queue = defaultQueueDef();
        queue.homeBeforeGrabJump = true;
        buildPanStep(s, {plainItem()}, queue);
    });
    lightStove();
    tick(1.2f);
    bw::Sprite* item = step->items[1];
    const bw::Vec2 dock = item->getPosition();
    const bw::Vec2 grabAt = dock + bw::Vec2(30, -20);
    touchDown(grabAt);
    ASSERT_TRUE(step->isDragging);
    EXPECT_EQ(item->getPosition(), grabAt);
    EXPECT_EQ(step->itemHome, dock);
    touchUp(grabAt);
    tick(0.75f);
    EXPECT_EQ(item->getPosition(), dock);
}

// A one-sprite queue: a bowl with its content, a shaker with none and a bowl
// whose content has its own point; each dropped item hands over with the
// standard advance, and the last comes in by a glide of its own.
TEST_F(MechanicsTest, OneSpriteIsReskinnedForEachItemAndOnlyTheOfferedOneIsTaken) {
    const bw::Vec2 glideTo(300, 300);
    openReady([glideTo](MechanicsTestStep& s) {
        QueueDef queue = defaultQueueDef();
        queue.oneSprite = true;
        queue.parkSide = 2;
        auto handOver = [&s](int) {
            s.TouchEnd();
            s.queue()->advance(kTipQueueTimes);
        };
        ItemMaker bowl = [handOver](MechanicsTestStep&) {
            ItemDef def = defaultItemDef();
            def.image = "CT_bowl1.png";
            def.content = ContentChild("CT_bowl1_cheese.png");
            def.exitSide = 2;
            def.use = CustomDrop{handOver};
            return def;
        };
        ItemMaker shaker = [handOver](MechanicsTestStep&) {
            ItemDef def = defaultItemDef();
            def.image = "salt_1.png";
            def.exitSide = 2;
            def.use = CustomDrop{handOver};
            return def;
        };
        ItemMaker last = [glideTo](MechanicsTestStep&) {
            ItemDef def = defaultItemDef();
            def.image = "CT_bowl2.png";
            def.content = ContentChild("CT_bowl2_coriander.png", bw::Vec2(106, 104));
            def.enter = [glideTo](bw::Sprite* sprite) {
                sprite->stopAllActions();  // the exit slide, cut off
                sprite->runAction(bw::MoveTo::create(0.5f, glideTo));
            };
            return def;
        };
        buildPanStep(s, {bowl, shaker, last}, queue);
    });
    bw::Sprite* sprite = step->items[1];
    EXPECT_EQ(step->items[2], sprite);
    EXPECT_EQ(step->items[3], sprite);
    bw::Sprite* content = step->queue()->contentOf(1);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(step->queue()->contentOf(3), content);
    EXPECT_EQ(step->queue()->offered(), 0);
    const bw::Vec2 dock = step->S(586.666504f, 716.663208f);
    EXPECT_EQ(sprite->getPosition(), dock + bw::Vec2(900 * GolbalscaleX, 0));  // parked once, to the right

    lightStove();
    tick(1);
    EXPECT_EQ(step->queue()->offered(), 1);
    EXPECT_EQ(image(sprite), "CT_bowl1.png");
    EXPECT_EQ(image(content), "CT_bowl1_cheese.png");
    ASSERT_EQ(sprite->getPosition(), dock);
    // Taken at any opacity, as the offered item.
    sprite->setOpacity(254);
    ASSERT_TRUE(dropItem(1));
    EXPECT_EQ(step->itemIndex, 1);
    touchUp(sprite->getPosition());
    content->setOpacity(0);
    content->setVisible(false);

    // Re-skinned just before it comes in again: the shaker, with no content
    // but a content child shown at full opacity, centred on the bowl's size.
    const bw::Size bowlSize = sprite->getContentSize();
    tick(1.15f);
    EXPECT_EQ(step->queue()->offered(), 1);
    EXPECT_EQ(image(sprite), "CT_bowl1.png");
    tick(0.1f);
    EXPECT_EQ(step->queue()->offered(), 2);
    EXPECT_EQ(image(sprite), "salt_1.png");
    EXPECT_EQ(image(content), "");
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->getOpacity(), 255);
    EXPECT_EQ(content->getPosition(), bw::Vec2(bowlSize.width / 2, bowlSize.height / 2));
    tick(3);
    ASSERT_EQ(sprite->getPosition(), dock);
    ASSERT_TRUE(inputOn());
    // Let go short of the zone: it goes home and is offered again, as item 2.
    touchDown(sprite->getPosition());
    EXPECT_EQ(step->itemIndex, 2);
    touchMove(sprite->getPosition() + bw::Vec2(-20, 0));
    touchUp(sprite->getPosition());
    tick(1);
    ASSERT_TRUE(dropItem(2));
    EXPECT_EQ(step->itemIndex, 2);

    // The last item: its own content point, and its own way in.
    tick(1.25f);
    EXPECT_EQ(step->queue()->offered(), 3);
    EXPECT_EQ(image(sprite), "CT_bowl2.png");
    EXPECT_EQ(image(content), "CT_bowl2_coriander.png");
    EXPECT_EQ(content->getPosition(), bw::Vec2(106, 104));
    tick(0.6f);
    EXPECT_EQ(sprite->getPosition(), glideTo);
}

}  // namespace

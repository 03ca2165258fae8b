#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/stage_fixture.h"

namespace {

using bw::Vec2;

// A horizontal strip laid out like a recipe selection: view 768 x 700 with
// its lower-left corner at (0, 200), inner container 5196.8 x 768, one
// 520 x 560 button (the manifest's BT_Level_1.png) at (384, 350) inside.
class ScrollViewTest : public bw_test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        view_ = bw::ScrollView::create();
        view_->setDirection(bw::ScrollView::Direction::kHorizontal);
        view_->setPosition(0, 200);
        view_->setContentSize(bw::Size(768, 700));
        view_->setInnerContainerSize(bw::Size(5196.8f, 768));
        view_->setBounceEnabled(true);
        view_->setScrollBarEnabled(false);
        button_ = bw::Button::create("BT_Level_1.png");
        button_->setPosition(384, 350);
        button_->setTag(1);
        button_->setZoomScale(0.001f);
        button_->addClickEventListener([this](bw::Ref* sender) {
            ++clicks_;
            sender_ = sender;
        });
        view_->addChild(button_);
        scene_->addChild(view_);
        tick();
    }
    float containerX() const { return view_->getInnerContainerPosition().x; }
    // The button's centre on screen while the container is at its start.
    static Vec2 buttonCentre() { return Vec2(384, 200 - 68 + 350); }

    bw::ScrollView* view_ = nullptr;
    bw::Button* button_ = nullptr;
    int clicks_ = 0;
    bw::Ref* sender_ = nullptr;
};

TEST_F(ScrollViewTest, NewInnerContainerHangsFromTheTopLeftOfTheView) {
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -68));
    EXPECT_EQ(view_->getInnerContainer()->getContentSize(), bw::Size(5196.8f, 768));
    EXPECT_EQ(button_->getParent(), view_->getInnerContainer());
    EXPECT_EQ(view_->getChildByTag(1), button_);
    EXPECT_EQ(view_->getMinContainerPosition().x, 768 - 5196.8f);
}

// A drag of the view further than the threshold is the view's; a smaller
// wobble, or a move across the scroll direction, still clicks.
TEST_F(ScrollViewTest, DraggingPastTheThresholdCancelsTheClick) {
    struct Case {
        const char* what;
        std::vector<Vec2> moves;  // offsets from the button's centre
        int clicks;
        float containerX;
    } cases[] = {
        {"plain tap", {}, 1, 0},
        {"small wobble", {{-4, 0}, {-9, 0}, {0, 0}}, 1, 0},
        {"across the scroll direction", {{0, 40}}, 1, 0},
        {"drag left", {{-6, 0}, {-40, 0}}, 0, -40},
        {"drag out and back", {{-40, 0}, {0, 0}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks_ = 0;
        restart();
        began(buttonCentre());
        EXPECT_TRUE(button_->isHighlighted());
        Vec2 last = buttonCentre();
        for (const auto& offset : c.moves) moved(last = buttonCentre() + offset);
        EXPECT_FLOAT_EQ(containerX(), c.containerX);
        ended(last);
        EXPECT_EQ(clicks_, c.clicks);
        EXPECT_FALSE(button_->isHighlighted());
    }
}

TEST_F(ScrollViewTest, ClickPassesTheButtonAsSender) {
    began(buttonCentre());
    ended(buttonCentre());
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(sender_, button_);
    EXPECT_EQ(static_cast<bw::Node*>(sender_)->getTag(), 1);
}

// The touch event listener hears each phase of a touch the button takes.
TEST_F(ScrollViewTest, TheTouchEventListenerHearsEveryPhaseOfATouchTheButtonTakes) {
    using Phase = bw::Widget::TouchPhase;
    std::vector<Phase> heard;
    button_->addTouchEventListener([&](bw::Ref* sender, Phase phase) {
        EXPECT_EQ(sender, button_);
        heard.push_back(phase);
    });
    began(buttonCentre());
    moved(buttonCentre() + Vec2(0, 5));
    ended(buttonCentre() + Vec2(0, 5));
    EXPECT_EQ(heard, (std::vector<Phase>{Phase::kBegan, Phase::kMoved, Phase::kEnded}));
    EXPECT_EQ(clicks_, 1);
    heard.clear();
    began(Vec2(700, 800));  // off the button
    ended(Vec2(700, 800));
    EXPECT_TRUE(heard.empty());
    began(buttonCentre());
    button_->setTouchEnabled(false);
    ended(buttonCentre());
    EXPECT_EQ(heard, (std::vector<Phase>{Phase::kBegan, Phase::kCancelled}));
    EXPECT_EQ(clicks_, 1);
}

// Widgets of a pop-up keep answering while the whole dispatcher is off;
// other widgets do not.
TEST_F(ScrollViewTest, OnlyWidgetsAskedToWorkWithTheDispatcherOffDo) {
    for (bool works : {false, true}) {
        SCOPED_TRACE(works);
        clicks_ = 0;
        restart();
        auto* events = bw::Director::getInstance()->getEventDispatcher();
        view_->setWorksWhenDispatcherDisabled(works);
        button_->setWorksWhenDispatcherDisabled(works);
        events->setEnabled(false);
        began(buttonCentre());
        ended(buttonCentre());
        EXPECT_EQ(clicks_, works ? 1 : 0);
        began(buttonCentre());
        moved(buttonCentre() + Vec2(-40, 0));
        ended(buttonCentre() + Vec2(-40, 0));
        EXPECT_FLOAT_EQ(containerX(), works ? -40 : 0);
        events->setEnabled(true);
    }
}

TEST_F(ScrollViewTest, RecoversFromAReleaseItNeverSaw) {
    auto* events = bw::Director::getInstance()->getEventDispatcher();
    began(buttonCentre());
    events->setEnabled(false);
    ended(buttonCentre());
    events->setEnabled(true);
    began(buttonCentre());
    ended(buttonCentre());
    EXPECT_EQ(clicks_, 1);
    began(Vec2(400, 800));
    moved(Vec2(300, 800));
    events->setEnabled(false);
    ended(Vec2(300, 800));
    events->setEnabled(true);
    tick(60);
    began(Vec2(400, 800));
    moved(Vec2(350, 800));
    EXPECT_TRUE(view_->isDragging());
    ended(Vec2(350, 800));
}

TEST_F(ScrollViewTest, PressZoomsTheImageNotTheButton) {
    button_->setScale(0.5f);
    began(buttonCentre());
    EXPECT_FLOAT_EQ(button_->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(button_->getNormalRenderer()->getScale(), 1.001f);
    ended(buttonCentre());
    EXPECT_FLOAT_EQ(button_->getNormalRenderer()->getScale(), 1.f);
}

// A disabled view takes no touches, nor do the buttons inside it; a view
// with touch off only stops scrolling.
TEST_F(ScrollViewTest, DisabledOrTouchOffTakesNoTouches) {
    struct Case {
        const char* what;
        std::function<void(bw::ScrollView*, bw::Button*)> arrange;
        float xAfterDrag;
    } cases[] = {
        {"view disabled", [](bw::ScrollView* v, bw::Button*) { v->setEnabled(false); }, 0},
        {"view touch off", [](bw::ScrollView* v, bw::Button*) { v->setTouchEnabled(false); }, 0},
        {"button touch off", [](bw::ScrollView*, bw::Button* b) { b->setTouchEnabled(false); }, -100},
        {"button disabled", [](bw::ScrollView*, bw::Button* b) { b->setEnabled(false); }, -100},
        {"view parked at scale 0", [](bw::ScrollView* v, bw::Button*) { v->setScale(0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks_ = 0;
        restart();
        c.arrange(view_, button_);
        began(buttonCentre());
        ended(buttonCentre());
        EXPECT_EQ(clicks_, c.what == std::string("view touch off") ? 1 : 0);
        began(Vec2(700, 800));
        moved(Vec2(600, 800));
        ended(Vec2(600, 800));
        EXPECT_FLOAT_EQ(containerX(), c.xAfterDrag);
    }
}

TEST_F(ScrollViewTest, PartOfAButtonOutsideTheViewTakesNoTouch) {
    // The container reaches 68 below the view; a button there is clipped.
    button_->setPosition(384, 40);  // spans y -108..452 on screen
    began(Vec2(384, 150));          // below the view's bottom edge at 200
    ended(Vec2(384, 150));
    EXPECT_EQ(clicks_, 0);
    began(Vec2(384, 300));
    ended(Vec2(384, 300));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ScrollViewTest, PullPastAnEndBouncesBack) {
    began(Vec2(300, 800));  // on the view, off the button
    moved(Vec2(500, 800));  // pulls the left end 200 to the right
    EXPECT_FLOAT_EQ(containerX(), 100);  // at half the finger's speed
    ended(Vec2(500, 800));
    tick(int(std::ceil(bw::ScrollView::kBounceBackTime * 60)) + 1);
    EXPECT_FLOAT_EQ(containerX(), 0);

    view_->setBounceEnabled(false);
    began(Vec2(300, 800));
    moved(Vec2(500, 800));
    EXPECT_FLOAT_EQ(containerX(), 0);
    moved(Vec2(100, 800));
    EXPECT_FLOAT_EQ(containerX(), -200);
    ended(Vec2(100, 800));
}

// A drag released while moving glides on and slows down; one released
// after the finger rested stays where it was left.
TEST_F(ScrollViewTest, FlingGlidesOnOnlyWhenReleasedMoving) {
    struct Case {
        const char* what;
        int restFrames;
        float endX;
    } cases[] = {
        {"released moving at 2400 per second", 0, -100 - 2400 * bw::ScrollView::kFlingTime / 3},
        {"released after a rest", 12, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        began(Vec2(400, 800));
        for (float x : {380.f, 340.f, 300.f}) moved(Vec2(x, 800));
        ASSERT_FLOAT_EQ(containerX(), -100);
        tick(c.restFrames);
        ended(Vec2(300, 800));
        tick(int(bw::ScrollView::kFlingTime * 60) + 2);
        EXPECT_NEAR(containerX(), c.endX, 0.01);
        EXPECT_FALSE(view_->isAutoScrolling());
    }
}

// A timed scroll moves at constant speed and reaches the end exactly when
// its time is up, in either direction.
TEST_F(ScrollViewTest, ScrollsToEitherEndInTheGivenTime) {
    const float right = view_->getMinContainerPosition().x;
    struct Case {
        const char* what;
        std::function<void()> start;
        float from, to;
        int frames;
    } cases[] = {
        {"to the right end in 1.5 s", [this] { view_->scrollToRight(1.5f); }, 0, right, 90},
        {"back to the left end in 1.0 s", [this] { view_->scrollToLeft(1.0f); }, right, 0, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        EXPECT_TRUE(view_->isAutoScrolling());
        int reachedAt = -1;
        for (int frame = 1; frame <= c.frames + 5; ++frame) {
            tick();
            float expected = c.from + (c.to - c.from) * std::min(1.f, float(frame) / float(c.frames));
            EXPECT_NEAR(containerX(), expected, std::fabs(c.to - c.from) * 0.02f) << "frame " << frame;
            if (reachedAt < 0 && containerX() == c.to) reachedAt = frame;
        }
        EXPECT_EQ(reachedAt, c.frames);
        EXPECT_FALSE(view_->isAutoScrolling());
        EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, -68);
    }
}

TEST_F(ScrollViewTest, VerticalListStartsAtTheTopAndScrollsToTheBottom) {
    bw::ScrollView* list = bw::ScrollView::create();
    list->setDirection(bw::ScrollView::Direction::kVertical);
    list->setContentSize(bw::Size(740, 920));
    list->setInnerContainerSize(bw::Size(740, 1024));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -104));
    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -104));
    // An inner size smaller than the view grows to the view.
    list->setInnerContainerSize(bw::Size(10, 10));
    EXPECT_EQ(list->getInnerContainerSize(), bw::Size(740, 920));
}

}  // namespace

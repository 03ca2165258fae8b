/*
 * Sends touches to a menu on a running stage and checks which handlers run, which image shows and
 * which touches pass through. The fixture puts one image item in a menu at the scene's origin, so
 * item positions and touch positions use the same numbers. Each touch goes began, optional moved,
 * ended, and the handler records its calls and its sender in the fixture. A counter placed behind
 * the menu tells a touch the menu took from one it let through.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/stage_fixture.h"

namespace {

using bw::Vec2;

// Item centre (100, 100), 120 x 120 (the manifest's size of BT_Home.png).
const Vec2 kInside(100, 100);
// The item covers 40 to 160 on both axes, so this point is 10 inside its right edge and 20 above
// its bottom edge.
const Vec2 kOtherInside(150, 60);
const Vec2 kOutside(400, 400);

// Later tests add their own menus or replace the callback, but start from this one item and menu.
class MenuTest : public bw_test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The callback writes into the fixture through this, so calls_ adds up over a whole test
        // unless the test resets it.
        item_ = bw::MenuItemImage::create("BT_Home.png", "BT_Mute.png", [this](bw::Ref* sender) {
            ++calls_;
            lastSender_ = sender;
        });
        item_->setPosition(kInside);
        // The null pointer ends the argument list; without it the call would read past its last
        // item.
        menu_ = bw::Menu::create(item_, nullptr);
        // A new menu sits at the centre of the visible area, (384, 512), which would shift the
        // item away from kInside.
        menu_->setPosition(0, 0);
        scene_->addChild(menu_, 1);
        tick();
    }
    bw::MenuItemImage* item_ = nullptr;
    bw::Menu* menu_ = nullptr;
    int calls_ = 0;
    bw::Ref* lastSender_ = nullptr;
};

// One touch event, with an optional action that runs just before it is sent. This lets a case
// change the menu or the item between two events of the same touch.
struct TouchStep {
    enum Kind { kBegan, kMoved, kEnded };
    TouchStep(Kind k, Vec2 p, std::function<void(bw::Menu*, bw::MenuItem*)> b = nullptr)
        : kind(k), at(p), before(std::move(b)) {}
    Kind kind;
    Vec2 at;
    std::function<void(bw::Menu*, bw::MenuItem*)> before;  // optional
};

// One row of the table. A touchesBehind of 0 means that the menu took the touch, and 1 that it
// declined and the counter got it.
struct MenuCase {
    const char* what;
    std::function<void(bw::Menu*, bw::MenuItem*)> arrange;
    std::vector<TouchStep> steps;
    int calls;
    int touchesBehind;
};

TEST_F(MenuTest, HandlerRunsOnlyForAReleaseOverAnUsableItem) {
    auto nothing = [](bw::Menu*, bw::MenuItem*) {};
    // Calls and touches behind are separate results. A drag off the item gives 0 and 0: the menu
    // keeps the touch it took but runs nothing. Disabled or hidden parts give 0 and 1, since the
    // touch is declined at its start. At scale 0 the whole menu shrinks to its origin, and a touch
    // exactly there must still pass through. Disabling the menu in mid-touch cancels the press for
    // good, even if it is enabled again before the release.
    const std::vector<MenuCase> cases = {
        {"tap inside", nothing, {{TouchStep::kBegan, kInside}, {TouchStep::kEnded, kInside}}, 1, 0},
        {"moves within the item", nothing,
         {{TouchStep::kBegan, kInside}, {TouchStep::kMoved, kOtherInside}, {TouchStep::kEnded, kOtherInside}}, 1, 0},
        {"dragged out before release", nothing,
         {{TouchStep::kBegan, kInside}, {TouchStep::kMoved, kOutside}, {TouchStep::kEnded, kOutside}}, 0, 0},
        {"dragged out and back in", nothing,
         {{TouchStep::kBegan, kInside}, {TouchStep::kMoved, kOutside}, {TouchStep::kMoved, kInside},
          {TouchStep::kEnded, kInside}},
         1, 0},
        {"tap outside every item", nothing, {{TouchStep::kBegan, kOutside}, {TouchStep::kEnded, kOutside}}, 0, 1},
        {"disabled menu", [](bw::Menu* m, bw::MenuItem*) { m->setEnabled(false); },
         {{TouchStep::kBegan, kInside}, {TouchStep::kEnded, kInside}}, 0, 1},
        {"disabled item", [](bw::Menu*, bw::MenuItem* i) { i->setEnabled(false); },
         {{TouchStep::kBegan, kInside}, {TouchStep::kEnded, kInside}}, 0, 1},
        {"hidden item", [](bw::Menu*, bw::MenuItem* i) { i->setVisible(false); },
         {{TouchStep::kBegan, kInside}, {TouchStep::kEnded, kInside}}, 0, 1},
        {"hidden menu", [](bw::Menu* m, bw::MenuItem*) { m->setVisible(false); },
         {{TouchStep::kBegan, kInside}, {TouchStep::kEnded, kInside}}, 0, 1},
        {"menu parked at scale 0", [](bw::Menu* m, bw::MenuItem*) { m->setScale(0); },
         {{TouchStep::kBegan, Vec2(0, 0)}, {TouchStep::kEnded, Vec2(0, 0)}}, 0, 1},
        {"menu disabled while held, enabled before release", nothing,
         {{TouchStep::kBegan, kInside},
          {TouchStep::kMoved, kOtherInside, [](bw::Menu* m, bw::MenuItem*) { m->setEnabled(false); }},
          {TouchStep::kEnded, kInside, [](bw::Menu* m, bw::MenuItem*) { m->setEnabled(true); }}},
         0, 0},
        {"item disabled while held", nothing,
         {{TouchStep::kBegan, kInside},
          {TouchStep::kEnded, kInside, [](bw::Menu*, bw::MenuItem* i) { i->setEnabled(false); }}},
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls_ = 0;
        restart();
        // The counter goes in after the restart and before arrange, so each case begins with the
        // same stage.
        addTouchCounterBehind();
        c.arrange(menu_, item_);
        for (const auto& step : c.steps) {
            if (step.before) step.before(menu_, item_);
            switch (step.kind) {
                case TouchStep::kBegan: began(step.at); break;
                case TouchStep::kMoved: moved(step.at); break;
                case TouchStep::kEnded: ended(step.at); break;
            }
        }
        EXPECT_EQ(calls_, c.calls);
        EXPECT_EQ(touchesBehind_, c.touchesBehind);
        // lastSender_ is not cleared between cases, so it says something only when this case
        // expected a call.
        if (c.calls) {
            EXPECT_EQ(lastSender_, item_);
        }
        // However the touch ended, a cancelled press included, the item must not stay selected.
        EXPECT_FALSE(item_->isSelected());
    }
}

TEST_F(MenuTest, SelectedImageShowsWhileHeldOverTheItem) {
    // The pointers stay valid through this test because the images are not replaced; touches just
    // change which one is visible.
    bw::Node* normal = item_->getNormalImage();
    bw::Node* selected = item_->getSelectedImage();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    struct Expect {
        const char* when;
        bool normalShown, selectedShown;
    };
    auto check = [&](const Expect& e) {
        SCOPED_TRACE(e.when);
        EXPECT_EQ(normal->isVisible(), e.normalShown);
        EXPECT_EQ(selected->isVisible(), e.selectedShown);
    };
    check({"idle", true, false});
    began(kInside);
    check({"held", false, true});
    moved(kOutside);
    check({"dragged off", true, false});
    moved(kInside);
    check({"back over", false, true});
    ended(kInside);
    check({"released", true, false});
    // Leaving the item and coming back still counts as one press, so there is one call.
    EXPECT_EQ(calls_, 1);
}

TEST_F(MenuTest, DisabledImageShowsWhileDisabledAndImagesCanBeSwapped) {
    // This item is in no menu and has a null callback: switching images needs neither.
    bw::MenuItemImage* item = bw::MenuItemImage::create("BT_Sound.png", "BT_Sound.png", "BT_Mute.png", nullptr);
    item->setEnabled(false);
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    item->setNormalImage("BT_Level_Next.png");
    item->setSelectedImage("BT_Level_Next.png");
    EXPECT_EQ(static_cast<bw::Sprite*>(item->getNormalImage())->getFileName(), "BT_Level_Next.png");
    // The size follows the new normal image, so the area that takes touches changes with it.
    EXPECT_EQ(item->getContentSize(), bw::Size(150, 150));
    // Normal, selected and disabled image make 3; replaced images left in place would make 5.
    EXPECT_EQ(item->getChildrenCount(), 3u);  // the old images are gone
}

TEST_F(MenuTest, FrontMostItemWinsWhereItemsOverlap) {
    int backCalls = 0, frontCalls = 0;
    auto* back = bw::MenuItemImage::create("BT_Home.png", "", [&](bw::Ref*) { ++backCalls; });
    auto* front = bw::MenuItemImage::create("BT_Menu.png", "", [&](bw::Ref*) { ++frontCalls; });
    back->setPosition(300, 300);
    front->setPosition(300, 300);
    // Both items share a position and z-order, so the one added later is in front.
    bw::Menu* menu = bw::Menu::create(back, front, nullptr);
    menu->setPosition(0, 0);
    scene_->addChild(menu, 2);
    tick();
    began(Vec2(300, 300));
    ended(Vec2(300, 300));
    EXPECT_EQ(frontCalls, 1);
    EXPECT_EQ(backCalls, 0);
    // A disabled item does not block the ones below it: the same tap now reaches the item behind.
    front->setEnabled(false);
    began(Vec2(300, 300));
    ended(Vec2(300, 300));
    EXPECT_EQ(backCalls, 1);
}

TEST_F(MenuTest, StartsLikeALayerAtTheCentreOfTheVisibleArea) {
    bw::Menu* menu = bw::Menu::create();
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    // Half of 768 x 1024 is (384, 512).
    EXPECT_EQ(menu->getPosition(), Vec2(384, 512));
    EXPECT_EQ(menu->getContentSize(), bw::Size(768, 1024));
}

TEST_F(MenuTest, TreeDescriptionNamesStateAndImages) {
    // Disabled first, so that the description has a state to name.
    item_->setEnabled(false);
    std::string tree = scene_->describeTree();
    EXPECT_NE(tree.find("Menu pos=(0.0,0.0)"), std::string::npos) << tree;
    EXPECT_NE(tree.find("MenuItem disabled"), std::string::npos) << tree;
    EXPECT_NE(tree.find("image=\"BT_Home.png\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("Sprite pos=(0.0,0.0) size=(120.0,120.0) file=\"BT_Home.png\" (placeholder)"),
              std::string::npos)
        << tree;
}

// The release of a held item is lost while the dispatcher is off; the next
// touch under the same id must still work.
TEST_F(MenuTest, RecoversFromAReleaseItNeverSaw) {
    auto* events = bw::Director::getInstance()->getEventDispatcher();
    began(kInside);
    events->setEnabled(false);
    ended(kInside);
    events->setEnabled(true);
    // Turning the dispatcher on again does not replay the lost release.
    EXPECT_EQ(calls_, 0);
    began(kInside);
    ended(kInside);
    EXPECT_EQ(calls_, 1);
}

TEST_F(MenuTest, HandlerMayRemoveTheMenu) {
    // The menu is taken off the stage while it is still handling the release. Removal may end the
    // lives of menu and item, so nothing below uses either pointer.
    item_->setCallback([this](bw::Ref*) {
        ++calls_;
        menu_->removeFromParent();
    });
    began(kInside);
    ended(kInside);
    EXPECT_EQ(calls_, 1);
    // With the menu gone the same tap finds nothing, and the count stays at 1.
    began(kInside);
    ended(kInside);
    EXPECT_EQ(calls_, 1);
}

}  // namespace

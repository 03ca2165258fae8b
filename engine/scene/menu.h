#pragma once
// A menu: the touch handling for its MenuItem children. Like a layer, a
// menu ignores its anchor and is as large as the visible area; it starts at
// the centre of the visible area, so an item at (0, 0) sits in the middle
// of the screen. Scenes that lay items out in screen coordinates put the
// menu at (0, 0).
//
// Touches: one touch at a time, through a one-by-one listener at
// scene-graph priority that swallows the touches it claims. A touch is
// claimed only when it begins on a visible, enabled item (the front-most
// when items overlap); that item shows its selected image while the touch
// is held over it and is activated when the touch is released over it. A
// touch dragged off the item and released elsewhere activates nothing. A
// disabled, hidden or stopped menu claims nothing, so touches pass on to
// the listeners behind it.
#include <cstddef>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/node.h"

namespace bw {

class EventListenerTouchOneByOne;
class Touch;

class Menu : public Node {
public:
    static Menu* create();
    // Menu::create(a, b, c, nullptr): the items up to the first nullptr.
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> items;
        bool ended = false;
        collect(items, ended, first, rest...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    // Disabling also ends the hold of a touch under way (no activation).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Lays the items out in a column or a row centred on (0, 0).
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    std::string describe() const override;

    // The item held by the touch under way, if any.
    MenuItem* getSelectedItem() const { return trackedItem_.get(); }

protected:
    Menu();
    ~Menu() override;

private:
    static void collect(std::vector<MenuItem*>&, bool&) {}
    template <class T, class... Rest>
    static void collect(std::vector<MenuItem*>& items, bool& ended, T item, Rest... rest) {
        static_assert(std::is_convertible<T, MenuItem*>::value, "Menu::create takes menu items");
        MenuItem* menuItem = item;
        if (!menuItem) ended = true;
        if (!ended) items.push_back(menuItem);
        collect(items, ended, rest...);
    }

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The front-most usable item under the touch.
    MenuItem* itemForTouch(Touch* touch);
    bool isUsable(MenuItem* item) const;
    bool isShownInTree() const;
    void dropTrackedItem();

    bool enabled_ = true;
    bool listenerRegistered_ = false;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> trackedItem_;
    int trackedTouchId_ = -1;
};

}  // namespace bw

/*
 * Claims one touch at a time for the item children and turns it into selected, unselected and
 * activate calls. The listener is made in initWithArray, registered in onEnter and taken off in
 * onExit. trackedItem_ and trackedTouchId_ hold the claimed touch: onTouchBegan sets them, the
 * other handlers ignore touches with a different id, and dropTrackedItem clears them together.
 */
#include "engine/scene/menu.h"

#include <algorithm>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/scene/hit_test.h"

namespace bw {
namespace {

bool hits(MenuItem* item, Touch* touch) { return nodeContainsWorldPoint(item, item->rect(), touch->getLocation()); }

}  // namespace

Menu::Menu() = default;
Menu::~Menu() = default;

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    fillVisibleArea();
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    // With the anchor ignored, this places the menu's own origin: a visible size of 800 x 600 from
    // (0, 0) gives (400, 300).
    setPosition(director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    for (MenuItem* item : items) addChild(item);

    listener_.reset(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(true);
    // The lambdas keep a plain pointer, since the menu owns the listener and a counted reference
    // back would keep both alive for good.
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    listener_->setEnabled(enabled_);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
    if (!enabled) dropTrackedItem();
}

void Menu::onEnter() {
    Node::onEnter();
    if (listener_ && !listenerRegistered_) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
        listenerRegistered_ = true;
    }
}

void Menu::onExit() {
    // Once the listener is off, the end of the held touch will not arrive, and the item would stay
    // selected.
    dropTrackedItem();
    if (listener_ && listenerRegistered_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listenerRegistered_ = false;
    }
    Node::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (trackedItem_ && child == trackedItem_.get()) dropTrackedItem();
    Node::removeChild(child, cleanup);
}

// The parent test matters for the held item, which trackedItem_ keeps alive even after it leaves
// the menu.
bool Menu::isUsable(MenuItem* item) const {
    return item && item->getParent() == this && item->isVisible() && item->isEnabled();
}

bool Menu::isShownInTree() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    // Sorted back to front, so the reverse walk meets the front-most first: of overlapping items
    // at z-orders 0 and 1, the one at 1 wins.
    sortAllChildren();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (isUsable(item) && hits(item, touch)) return item;
    }
    return nullptr;
}

void Menu::dropTrackedItem() {
    if (!trackedItem_) return;
    // The hold is cleared before the virtual unselected() runs, so a call back into the menu finds
    // nothing held. The local reference keeps the item alive meanwhile.
    RefPtr<MenuItem> item = trackedItem_;
    trackedItem_.reset();
    trackedTouchId_ = -1;
    item->unselected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A new touch under the id we hold: we missed the end of the old one
    // (the dispatcher was off when it lifted).
    if (trackedItem_ && touch->getId() == trackedTouchId_) dropTrackedItem();
    if (!enabled_ || trackedItem_ || !isRunning() || !isShownInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    trackedItem_.reset(item);
    trackedTouchId_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!trackedItem_ || touch->getId() != trackedTouchId_) return;
    // Leaving the item only unselects it; the hold stays, so sliding back selects it again.
    bool over = isUsable(trackedItem_.get()) && hits(trackedItem_.get(), touch);
    if (over && !trackedItem_->isSelected())
        trackedItem_->selected();
    else if (!over && trackedItem_->isSelected())
        trackedItem_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!trackedItem_ || touch->getId() != trackedTouchId_) return;
    RefPtr<MenuItem> item = trackedItem_;
    bool over = isUsable(item.get()) && hits(item.get(), touch);
    // The hold ends before the callback runs, as the callback may remove this menu. enabled_ is
    // read afterwards because unselected() may have changed it.
    dropTrackedItem();
    if (over && enabled_) {
        RefPtr<Menu> keepAlive(this);
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (trackedItem_ && touch->getId() == trackedTouchId_) dropTrackedItem();
}

std::string Menu::describe() const { return describeAs(enabled_ ? "Menu" : "Menu disabled"); }

void Menu::alignItemsVertically(float padding) {
    // Starts at -padding because n items have n - 1 gaps. Two items 40 high with padding 5 give
    // 85, so the centres land at 22.5 and -22.5. This counts on centred anchors.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 100 and 60 with padding 10 make 170, so x starts at -85 and the centres are -35 and
    // 55.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace bw

/*
 * Turns the touches of one listener into a widget's pressed state and passes each phase on to the
 * nearest scroll view above and to the user callback. A touch is taken in onTouchBegan, which
 * stores its id in touchId_; moves, ends and cancels with another id are ignored until that id is
 * given up. Entering the scene registers the listener, and leaving it cancels a held touch before
 * unregistering.
 */
#include "engine/ui/widget.h"

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/scene/hit_test.h"
#include "engine/ui/scroll_view.h"

namespace bw {

Widget::Widget() = default;
Widget::~Widget() = default;

bool Widget::init() {
    if (!Node::init()) return false;
    listener_.reset(EventListenerTouchOneByOne::create());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        // A callback run by the handler may drop the last outside reference to this widget; this
        // one keeps its members valid until the handler returns. The other three handlers do the
        // same.
        RefPtr<Widget> keepAlive(this);
        return onTouchBegan(t);
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        RefPtr<Widget> keepAlive(this);
        onTouchMoved(t);
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        RefPtr<Widget> keepAlive(this);
        onTouchEnded(t);
    };
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        RefPtr<Widget> keepAlive(this);
        onTouchCancelled(t);
    };
    listener_->setEnabled(touchEnabled_);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
    // Switching touch off in mid-press gives up the held touch at once, so the highlight clears
    // and the scroll view and callback hear of the cancel.
    if (!enabled && touchId_ >= 0) onTouchCancelled(nullptr);
}

void Widget::setSwallowTouches(bool swallow) {
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setWorksWhenDispatcherDisabled(bool works) {
    if (listener_) listener_->setWorksWhenDispatcherDisabled(works);
}

void Widget::onEnter() {
    Node::onEnter();
    if (listener_ && !listenerRegistered_) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
        listenerRegistered_ = true;
    }
}

void Widget::onExit() {
    // Without this the widget would keep its old touchId_ and, after entering a scene again,
    // refuse touches that come under another id.
    if (touchId_ >= 0) onTouchCancelled(nullptr);
    if (listener_ && listenerRegistered_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listenerRegistered_ = false;
    }
    Node::onExit();
}

ScrollView* Widget::getAncestorScrollView() const {
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(node)) return view;
    return nullptr;
}

bool Widget::isUsableInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (auto* widget = dynamic_cast<const Widget*>(node); widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    if (!nodeContainsWorldPoint(this, Rect(Vec2(), contentSize_), worldPoint)) return false;
    // Scroll views can be nested and each one clips, so the point must lie inside every clipping
    // view up the tree, not just the nearest.
    for (ScrollView* view = getAncestorScrollView(); view; view = view->getAncestorScrollView())
        if (view->isClippingEnabled() && !view->viewContainsWorldPoint(worldPoint)) return false;
    return true;
}

// A null touch (only with kCancelled) means the widget dropped its touch
// itself.
void Widget::passToScrollView(TouchPhase phase, Touch* touch) {
    if (ScrollView* view = getAncestorScrollView()) view->interceptTouch(phase, this, touch);
}

void Widget::reportTouch(TouchPhase phase) {
    if (!touchEventCallback_) return;
    // The copy stays alive if the callback replaces itself through addTouchEventListener while it
    // runs.
    TouchEventCallback callback = touchEventCallback_;
    callback(this, phase);
}

bool Widget::onTouchBegan(Touch* touch) {
    // A new touch under the id we hold: the old one ended unseen.
    if (touchId_ >= 0 && touch->getId() == touchId_) onTouchCancelled(nullptr);
    if (!touchEnabled_ || touchId_ >= 0 || !isRunning() || !isUsableInTree() || !hitTest(touch->getLocation()))
        return false;
    touchId_ = touch->getId();
    touchTakenOver_ = false;
    setHighlighted(true);
    passToScrollView(TouchPhase::kBegan, touch);
    reportTouch(TouchPhase::kBegan);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_) return;
    passToScrollView(TouchPhase::kMoved, touch);
    reportTouch(TouchPhase::kMoved);
    // Once a scroll view has the touch, moving back over the widget must not highlight it again.
    if (touchTakenOver_) return;
    bool over = isUsableInTree() && hitTest(touch->getLocation());
    if (over != highlighted_) setHighlighted(over);
}

void Widget::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    passToScrollView(TouchPhase::kEnded, touch);
    // The id is given up before the callback runs, so a callback that calls setTouchEnabled(false)
    // does not cause a cancel on top of the end.
    touchId_ = -1;
    setHighlighted(false);
    reportTouch(TouchPhase::kEnded);
}

void Widget::onTouchCancelled(Touch* touch) {
    // A null touch matches whichever touch is held. With none held the call does nothing, so
    // cancelling twice reports once.
    if (touchId_ < 0 || (touch && touch->getId() != touchId_)) return;
    passToScrollView(TouchPhase::kCancelled, touch);
    touchId_ = -1;
    setHighlighted(false);
    reportTouch(TouchPhase::kCancelled);
}

void Widget::onTouchTakenOver() {
    touchTakenOver_ = true;
    setHighlighted(false);
}

}  // namespace bw

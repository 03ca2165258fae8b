#pragma once
// Base of the touchable UI widgets (Button, ScrollView). A widget takes
// touches through its own one-by-one listener at scene-graph priority,
// registered while it is running, and only while it is enabled, touch
// enabled, shown (with all its ancestors), inside the view of every
// clipping scroll view above it, and no widget above it is disabled.
//
// A widget inside a ScrollView hands its touches on to that scroll view
// too; when the finger drags the view further than
// ScrollView::kDragThreshold the scroll view takes the touch over and the
// widget's touch is cancelled (a button then does not click).
#include <functional>

#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace bw {

class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

class Widget : public Node {
public:
    enum class TouchPhase { kBegan, kMoved, kEnded, kCancelled };
    // Told of every phase of a touch the widget has taken, the sender first.
    using TouchEventCallback = std::function<void(Ref*, TouchPhase)>;

    bool init() override;

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    // Keeps taking touches while the whole event dispatcher is switched off
    // (a pop-up's widgets, over a scene that switched its input off).
    void setWorksWhenDispatcherDisabled(bool works);
    bool isHighlighted() const { return highlighted_; }
    void addTouchEventListener(const TouchEventCallback& callback) { touchEventCallback_ = callback; }

    // True when a touch at this world point would reach this widget.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // This widget and every widget above it are enabled, and all are shown.
    bool isUsableInTree() const;

    void onEnter() override;
    void onExit() override;

    // The nearest ScrollView above this widget, if any.
    ScrollView* getAncestorScrollView() const;

protected:
    Widget();
    ~Widget() override;

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // A scroll view above took the touch over.
    virtual void onTouchTakenOver();
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    // Hands a touch of this widget on to the scroll view above it.
    void passToScrollView(TouchPhase phase, Touch* touch);
    void reportTouch(TouchPhase phase);

    bool touchTakenOver_ = false;
    int touchId_ = -1;

private:
    friend class ScrollView;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
    bool listenerRegistered_ = false;
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchEventCallback touchEventCallback_;
};

}  // namespace bw

#pragma once
// A scrolling view. Its content size is the view size and its position is
// the view's lower-left corner (anchor (0, 0)). Children added to it go
// into the inner container, a node at least as large as the view whose
// position is the offset of the content: (0, 0) has the container's
// lower-left corner on the view's; a new inner size puts the container's
// left edge on the view's left edge and its top edge on the view's top edge.
//
// A drag scrolls along the view's direction once the finger has moved more
// than kDragThreshold from where it went down; from then on the touch is
// the view's (a button under the finger does not click). A drag released
// while the finger still moves glides on for kFlingTime, slowing down. With bounce on,
// the content can be pulled past either end, at half the finger's speed,
// and slides back when released; with bounce off it stops at the ends.
// scrollToLeft/Right/Top/Bottom move the content to an end in the given
// time at constant speed (attenuated: slowing down towards the end).
// Timed scrolls follow the director's engine time.
#include <string>

#include "engine/ui/widget.h"

namespace bw {

class Renderer;

class ScrollView : public Widget {
public:
    enum class Direction { kNone, kVertical, kHorizontal, kBoth };
    static constexpr float kDragThreshold = 10;
    static constexpr float kBounceBackTime = 0.3f;
    static constexpr float kFlingTime = 0.8f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The view size.
    void setContentSize(const Size& size) override;
    Node* getInnerContainer() const { return container_; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }

    void scrollToLeft(float seconds, bool attenuated = false);
    void scrollToRight(float seconds, bool attenuated = false);
    void scrollToTop(float seconds, bool attenuated = false);
    void scrollToBottom(float seconds, bool attenuated = false);
    void jumpToLeft() { scrollToLeft(0); }
    void jumpToRight() { scrollToRight(0); }
    void jumpToTop() { scrollToTop(0); }
    void jumpToBottom() { scrollToBottom(0); }
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }

    // The container's position range: the content's two ends.
    Vec2 getMinContainerPosition() const;
    Vec2 getMaxContainerPosition() const { return Vec2(0, 0); }

    void setEnabled(bool enabled) override;
    void setTouchEnabled(bool enabled) override;

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    bool viewContainsWorldPoint(const Vec2& worldPoint) const;

    std::string describe() const override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Called after the view's content has been drawn.
    void drawOverContent(Renderer& renderer, const AffineTransform& nodeToWorld);

    // A touch of a widget inside this view (see Widget).
    void interceptTouch(TouchPhase phase, Widget* sender, Touch* touch);

protected:
    ScrollView();
    ~ScrollView() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    bool canScroll() const;
    void beginTracking(Touch* touch, Widget* sender);
    void trackMove(Touch* touch);
    // released: the finger lifted (a fling may follow), not a cancel.
    void endTracking(bool released = false);
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    void placeContainerTopLeft();
    Vec2 clampToBounds(const Vec2& position) const;
    Vec2 axisMask(const Vec2& v) const;
    void addInternalChild(Node* child, int z);

    Direction direction_ = Direction::kVertical;
    Node* container_ = nullptr;  // child
    Node* overlay_ = nullptr;    // child drawn after the content
    bool bounceEnabled_ = false;
    bool scrollBarEnabled_ = true;
    bool clippingEnabled_ = true;
    bool clipPushed_ = false;
    bool addingInternal_ = false;

    // The touch under way.
    int trackedTouch_ = -1;
    RefPtr<Widget> trackedSender_;  // the widget inside the view that the touch began on, if any
    Vec2 touchStart_;
    Vec2 containerAtStart_;
    bool dragging_ = false;
    Vec2 lastTouch_;
    double lastMoveTime_ = 0;
    Vec2 velocity_;  // of the finger along the scroll direction, units per second

    // Timed scroll (also the slide back after a pull past an end).
    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    Vec2 autoStart_, autoTarget_;
    double autoDuration_ = 0, autoStartTime_ = 0;
};

}  // namespace bw

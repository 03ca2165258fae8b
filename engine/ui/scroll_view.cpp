/*
 * Moves an inner container behind a fixed window, by finger or by timed scrolls. Content added to
 * the view goes into the container, and a separate overlay child, drawn last, ends the clipping
 * and adds the bars. A touch arrives either directly or through a child widget that reports it to
 * interceptTouch; both ways share beginTracking, trackMove and endTracking, and one touch is
 * followed at a time. Releasing may start a timed scroll, which update carries on from the engine
 * clock. Positions use y upwards, so the container's top shows at its lowest y.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <climits>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/touch.h"
#include "engine/render/renderer.h"
#include "engine/scene/hit_test.h"

namespace bw {
namespace {

// How far the content follows a finger that pulls it past an end.
constexpr float kPullResistance = 0.5f;
constexpr float kScrollBarWidth = 4;
constexpr std::uint8_t kScrollBarOpacity = 150;
// A release counts as a fling when the finger moved within this time
// before lifting, at least this fast.
constexpr double kFlingWindow = 0.1;
// In units per second, the measure of velocity_.
constexpr float kMinFlingSpeed = 100;

// Drawn after the view's content: ends its clipping and draws the bar.
class ScrollOverlay : public Node {
public:
    explicit ScrollOverlay(ScrollView* view) : view_(view) {}
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        view_->drawOverContent(renderer, nodeToWorld);
    }
    std::string describe() const override { return "ScrollOverlay"; }

private:
    // Not owned: the view holds the overlay as a child.
    ScrollView* view_;  // the parent
};

// Beyond a limit only half of the excess counts: with high at 0, a value of 40 gives 20. Inside
// the limits the value is unchanged.
float rubberBand(float value, float low, float high) {
    if (value > high) return high + (value - high) * kPullResistance;
    if (value < low) return low + (value - low) * kPullResistance;
    return value;
}

}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    container_ = Node::create();
    container_->setAnchorPoint(Vec2(0, 0));
    addInternalChild(container_, 0);
    auto* overlay = new ScrollOverlay(this);
    overlay->init();
    overlay_ = overlay;
    // The highest z order puts the overlay after the container, so the clip pushed in draw stays
    // active for all the content.
    addInternalChild(overlay_, INT_MAX);
    // Gives up the reference from new; the child list keeps the overlay alive.
    overlay->release();
    return true;
}

// Adds a direct child of the view. The flag sends any virtual addChild call made underneath to
// Node and not to the container, which does not exist as a child yet during init.
void ScrollView::addInternalChild(Node* child, int z) {
    addingInternal_ = true;
    Node::addChild(child, z);
    addingInternal_ = false;
}

// Callers add to the view, but the child lands in the container and so scrolls. The four overloads
// must follow the same rule.
void ScrollView::addChild(Node* child) {
    if (addingInternal_) return Node::addChild(child);
    container_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    if (addingInternal_) return Node::addChild(child, localZOrder);
    container_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (addingInternal_) return Node::addChild(child, localZOrder, tag);
    container_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (addingInternal_) return Node::addChild(child, localZOrder, name);
    container_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Content is removed from its real parent. The container and the overlay are refused, since
    // the rest of the class uses both without checking for null.
    if (child->getParent() == container_)
        container_->removeChild(child, cleanup);
    else if (child != container_ && child != overlay_)
        Node::removeChild(child, cleanup);
}

// Only the container is emptied, so the view keeps its two internal children.
void ScrollView::removeAllChildren() { container_->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { container_->removeAllChildrenWithCleanup(cleanup); }
Node* ScrollView::getChildByTag(int tag) const { return container_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return container_->getChildByName(name); }

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // container_ is still null if the base class sets a size during init. Later size changes
    // enlarge the container where needed and return it to the top left.
    if (container_) setInnerContainerSize(container_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // The container is never smaller than the view: a view of 300 by 200 asked for 100 by 500 gets
    // 300 by 500.
    Size inner(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
    container_->setContentSize(inner);
    placeContainerTopLeft();
}

const Size& ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

void ScrollView::placeContainerTopLeft() {
    stopAutoScroll();
    // Lines up the top edges: a view height of 200 and a container height of 500 give y = -300.
    container_->setPosition(Vec2(0, contentSize_.height - container_->getContentSize().height));
}

// The position is taken as given, without limiting it to the scroll range.
void ScrollView::setInnerContainerPosition(const Vec2& position) { container_->setPosition(position); }
const Vec2& ScrollView::getInnerContainerPosition() const { return container_->getPosition(); }

Vec2 ScrollView::getMinContainerPosition() const {
    const Size& inner = container_->getContentSize();
    // The lowest position brings the container's right and top edges to those of the view. The cap
    // at 0 means an axis that fits has no negative range.
    return Vec2(std::min(0.f, contentSize_.width - inner.width), std::min(0.f, contentSize_.height - inner.height));
}

Vec2 ScrollView::clampToBounds(const Vec2& p) const {
    Vec2 low = getMinContainerPosition(), high = getMaxContainerPosition();
    return Vec2(std::clamp(p.x, low.x, high.x), std::clamp(p.y, low.y, high.y));
}

// Drops the part of a movement along an axis that does not scroll.
Vec2 ScrollView::axisMask(const Vec2& v) const {
    switch (direction_) {
        case Direction::kHorizontal: return Vec2(v.x, 0);
        case Direction::kVertical: return Vec2(0, v.y);
        case Direction::kBoth: return v;
        case Direction::kNone: break;
    }
    return Vec2();
}

bool ScrollView::viewContainsWorldPoint(const Vec2& worldPoint) const {
    return nodeContainsWorldPoint(this, Rect(Vec2(), contentSize_), worldPoint);
}

// Timed scrolls.

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    // The container moves against the view: its left part shows at the highest x and its right
    // part at the lowest. The other axis keeps its present position.
    startAutoScroll(Vec2(getMaxContainerPosition().x, container_->getPositionY()), seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    startAutoScroll(Vec2(getMinContainerPosition().x, container_->getPositionY()), seconds, attenuated);
}
void ScrollView::scrollToTop(float seconds, bool attenuated) {
    // With y upwards, the top of the content shows at the lowest y.
    startAutoScroll(Vec2(container_->getPositionX(), getMinContainerPosition().y), seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll(Vec2(container_->getPositionX(), getMaxContainerPosition().y), seconds, attenuated);
}

// Replaces any timed scroll under way. The target is limited to the scroll range first, so callers
// may aim past an end; with no duration the container jumps there at once.
void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
    Vec2 end = clampToBounds(target);
    if (seconds <= 0) {
        autoScrolling_ = false;
        container_->setPosition(end);
        return;
    }
    autoScrolling_ = true;
    autoAttenuated_ = attenuated;
    autoStart_ = container_->getPosition();
    autoTarget_ = end;
    autoDuration_ = seconds;
    autoStartTime_ = Director::getInstance()->getTotalTime();
}

void ScrollView::stopAutoScroll() { autoScrolling_ = false; }

void ScrollView::update(float) {
    if (!autoScrolling_) return;
    // Engine time, not a sum of steps: a scroll of d seconds ends on the
    // first tick at which d seconds have passed since the call.
    double elapsed = Director::getInstance()->getTotalTime() - autoStartTime_;
    // The small tolerance stops a rounding error in the clock from costing one more tick, and the
    // lower limit keeps t from going negative.
    double t = elapsed >= autoDuration_ - 1e-6 ? 1.0 : std::max(0.0, elapsed / autoDuration_);
    if (t >= 1.0) {
        autoScrolling_ = false;
        // Sets the stored target itself, so no rounding from the interpolation remains.
        container_->setPosition(autoTarget_);
        return;
    }
    // Attenuated scrolls start fast and slow down: halfway through the time, 1 - 0.5 cubed gives
    // 0.875 of the distance.
    double progress = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    container_->setPosition(autoStart_ + (autoTarget_ - autoStart_) * float(progress));
}

void ScrollView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // Otherwise trackedTouch_ would stay set after leaving the scene and the view would turn down
    // other touches when it came back.
    endTracking();
    Widget::onExit();
}

// Touches.

bool ScrollView::canScroll() const { return isEnabled() && isTouchEnabled() && direction_ != Direction::kNone; }

void ScrollView::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    // A drag in progress ends without a fling, though a container pulled past an end still gets
    // its way back.
    if (!enabled) endTracking();
}

void ScrollView::setTouchEnabled(bool enabled) {
    Widget::setTouchEnabled(enabled);
    if (!enabled) endTracking();
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (trackedTouch_ >= 0 && touch->getId() == trackedTouch_) endTracking();  // the old one ended unseen
    // A second finger is refused while the first is tracked.
    if (trackedTouch_ >= 0 || !canScroll() || !isRunning() || !isUsableInTree() || !hitTest(touch->getLocation()))
        return false;
    beginTracking(touch, nullptr);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    // With a sender set, the touch belongs to a child widget and its moves come through
    // interceptTouch; handling them here as well would track them twice.
    if (touch->getId() == trackedTouch_ && !trackedSender_) trackMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getId() == trackedTouch_ && !trackedSender_) endTracking(true);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    // A null touch cancels whatever is being tracked, whoever reported it.
    if (!touch || (touch->getId() == trackedTouch_ && !trackedSender_)) endTracking();
}

// Takes touch reports from a widget inside the view. The touch is only watched at first, and the
// widget keeps it until trackMove sees a drag.
void ScrollView::interceptTouch(TouchPhase phase, Widget* sender, Touch* touch) {
    switch (phase) {
        case TouchPhase::kBegan:
            // The same id beginning again means the end of the earlier touch was not seen, so its
            // state is cleared first.
            if (trackedTouch_ >= 0 && touch->getId() == trackedTouch_) endTracking();
            if (trackedTouch_ < 0 && canScroll() && isUsableInTree()) beginTracking(touch, sender);
            break;
        case TouchPhase::kMoved:
            if (trackedSender_.get() == sender && touch->getId() == trackedTouch_) trackMove(touch);
            break;
        case TouchPhase::kEnded:
        case TouchPhase::kCancelled:
            // Both the sender and the id must match, so another widget's touch cannot end this
            // one. A null touch from the right sender also ends it.
            if (trackedSender_.get() == sender && (!touch || touch->getId() == trackedTouch_))
                endTracking(phase == TouchPhase::kEnded);
            break;
    }
}

void ScrollView::beginTracking(Touch* touch, Widget* sender) {
    // Touching the view halts a glide or timed scroll where it is.
    stopAutoScroll();
    trackedTouch_ = touch->getId();
    trackedSender_.reset(sender);
    touchStart_ = touch->getLocation();
    // Moves are measured from this start and not added up step by step, so rounding does not build
    // up over a long drag.
    containerAtStart_ = container_->getPosition();
    dragging_ = false;
    lastTouch_ = touchStart_;
    lastMoveTime_ = Director::getInstance()->getTotalTime();
    velocity_ = Vec2();
}

void ScrollView::trackMove(Touch* touch) {
    Vec2 delta = axisMask(touch->getLocation() - touchStart_);
    if (!dragging_) {
        // Up to the threshold nothing moves and the sender can still turn the touch into a click.
        // The movement is already masked, so sideways motion does not start a vertical scroll.
        if (delta.length() <= kDragThreshold) return;
        dragging_ = true;
        // Sent once per touch, as dragging_ is now set. Button checks touchTakenOver_ before it
        // counts a click.
        if (trackedSender_) trackedSender_->onTouchTakenOver();
    }
    double now = Director::getInstance()->getTotalTime();
    // Several moves can share one engine time. Skipping those avoids a division by zero and keeps
    // the last measured speed.
    if (now > lastMoveTime_) velocity_ = axisMask(touch->getLocation() - lastTouch_) / float(now - lastMoveTime_);
    lastTouch_ = touch->getLocation();
    lastMoveTime_ = now;
    Vec2 wanted = containerAtStart_ + delta;
    if (bounceEnabled_) {
        Vec2 low = getMinContainerPosition(), high = getMaxContainerPosition();
        // With a lowest y of -300, a drag that asks for -340 places the container at -320.
        container_->setPosition(Vec2(rubberBand(wanted.x, low.x, high.x), rubberBand(wanted.y, low.y, high.y)));
    } else {
        container_->setPosition(clampToBounds(wanted));
    }
}

void ScrollView::endTracking(bool released) {
    // Nothing is tracked, so callers can end tracking without checking first.
    if (trackedTouch_ < 0) return;
    bool wasDragging = dragging_;
    // The state is cleared before a timed scroll starts, so the view is ready for a new touch
    // while it moves.
    trackedTouch_ = -1;
    trackedSender_.reset();
    dragging_ = false;
    const Vec2& at = container_->getPosition();
    Vec2 inside = clampToBounds(at);
    // A container outside its range always glides back, and this takes precedence over a fling.
    if (inside != at) {
        startAutoScroll(inside, kBounceBackTime, true);
        return;
    }
    // A finger that drags and then rests longer than kFlingWindow before lifting leaves the
    // content where it is. The glide's end is limited by startAutoScroll, so a strong fling stops
    // at the edge.
    bool fling = released && wasDragging && velocity_.length() >= kMinFlingSpeed &&
                 Director::getInstance()->getTotalTime() - lastMoveTime_ <= kFlingWindow;
    // The eased glide starts at three times its mean speed: match the finger.
    if (fling) startAutoScroll(at + velocity_ * (kFlingTime / 3), kFlingTime, true);
}

std::string ScrollView::describe() const {
    const Vec2& offset = container_->getPosition();
    std::string text = describeAs("ScrollView") +
                       format(" offset=(%.1f,%.1f)", double(offset.x), double(offset.y));
    if (!isEnabled()) text += " disabled";
    if (!isTouchEnabled()) text += " touch-off";
    return text;
}

// Drawing.

void ScrollView::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Remembers whether this pass pushed a clip, so that drawOverContent pops exactly when there
    // is one, even if clipping is switched off in between.
    clipPushed_ = false;
    if (!clippingEnabled_) return;
    renderer.pushClip(nodeToWorld.applyToRect(Rect(Vec2(), contentSize_)));
    clipPushed_ = true;
}

// Called by the overlay once the content is drawn. The clip is popped even when the bars are off,
// or it would carry over to whatever is drawn next.
void ScrollView::drawOverContent(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (clipPushed_) {
        renderer.popClip();
        clipPushed_ = false;
    }
    if (!scrollBarEnabled_) return;
    const Size& inner = container_->getContentSize();
    const Vec2& offset = container_->getPosition();
    QuadDesc bar;
    bar.color = Color3B(80, 80, 80);
    bar.opacity = kScrollBarOpacity;
    // Along one axis: the bar's length in proportion to the part of the
    // container that shows, and where it starts (0 at the bottom or left);
    // none when everything shows.
    auto span = [](float view, float content, float scrolled, float& length, float& start) {
        // Also keeps the divisions below away from a zero divisor.
        if (content <= view) return false;
        // A view of 200 over content of 500 gives a bar of 80. At offset -300, the top, it starts
        // at 120 and ends flush with the view; at offset 0 it starts at 0.
        length = view * view / content;
        // The clamp holds the bar inside the view while the content is pulled past an end.
        start = (view - length) * std::clamp(-scrolled / (content - view), 0.f, 1.f);
        return true;
    };
    float length = 0, start = 0;
    bool vertical = direction_ == Direction::kVertical || direction_ == Direction::kBoth;
    bool horizontal = direction_ == Direction::kHorizontal || direction_ == Direction::kBoth;
    // span fills length and start only when it returns true, so both axes can share the variables.
    // The vertical bar runs along the right edge, the horizontal one along the bottom.
    if (vertical && span(contentSize_.height, inner.height, offset.y, length, start)) {
        bar.size = Size(kScrollBarWidth, length);
        bar.offset = Vec2(contentSize_.width - kScrollBarWidth, start);
        renderer.drawQuad(bar, nodeToWorld);
    }
    if (horizontal && span(contentSize_.width, inner.width, offset.x, length, start)) {
        bar.size = Size(length, kScrollBarWidth);
        bar.offset = Vec2(start, 0);
        renderer.drawQuad(bar, nodeToWorld);
    }
}

}  // namespace bw

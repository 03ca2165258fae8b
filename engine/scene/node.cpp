/*
 * Keeps the scene tree: ordered child lists, transforms, cascaded opacity and colour, and enter
 * and exit events. Adding a child takes a reference, files it in draw order and enters it at once
 * if the parent is running; removal runs the exit events, optionally cleans up, and gives the
 * reference back. Actions and timed callbacks live in the director's action manager and scheduler,
 * filed under the node. running_ links these parts: onEnter sets it and resumes that work, onExit
 * clears it and pauses, and work added in between starts paused.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"

namespace bw {
namespace {

// One counter serves the whole program, so a later insertion has a higher number whichever parent
// it goes to.
std::uint64_t nextOrderOfArrival = 0;
// The leading control character keeps this key apart from a callback that a user simply names
// "update".
const char* const kUpdateKey = "\x01update";

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// Exact values at multiples of 90 degrees keep right-angle turns exact.
void sinCosDegrees(float degrees, double& s, double& c) {
    // fmod keeps the sign, so negative angles are moved up by a full turn: -90 becomes 270, which
    // gives s = -1 and c = 0 exactly. The library sine and cosine would leave tiny remainders
    // there.
    double r = std::fmod(double(degrees), 360.0);
    if (r < 0) r += 360.0;
    if (r == 0) { s = 0; c = 1; return; }
    if (r == 90) { s = 1; c = 0; return; }
    if (r == 180) { s = 0; c = -1; return; }
    if (r == 270) { s = -1; c = 0; return; }
    double rad = double(degrees) * 3.14159265358979323846 / 180.0;
    s = std::sin(rad);
    c = std::cos(rad);
}

// Z-order decides first and arrival breaks ties: z 0 with arrival 5 draws before z 1 with arrival
// 2.
bool drawsBefore(const Node* a, int z, std::uint64_t arrival) {
    return a->getLocalZOrder() < z || (a->getLocalZOrder() == z && a->getOrderOfArrival() < arrival);
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else still holds outlives this node, so its parent pointer is
        // cleared before the release. No exit events are sent here.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::getInstance();
    // The managers file their entries under this node's address, and callbacks may hold a bare
    // this, so nothing may stay registered once the node is gone.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getActionManager()->forgetTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getScheduler()->forgetTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// Geometry.

void Node::setPosition(const Vec2& p) { position_ = p; }

void Node::setAnchorPoint(const Vec2& a) { anchorPoint_ = a; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& s) { contentSize_ = s; }

AffineTransform Node::getNodeToParentTransform() const {
    double s, c;
    sinCosDegrees(rotation_, s, c);
    // Clockwise rotation in a y-up space, after scaling.
    AffineTransform t;
    // At 90 degrees and scale 1, s = 1 and c = 0, so b = -1 and the point (1, 0) goes to (0, -1):
    // a clockwise turn.
    t.a = float(c * scaleX_);
    t.b = float(-s * scaleX_);
    t.c = float(s * scaleY_);
    t.d = float(c * scaleY_);
    Vec2 anchor = getAnchorPointInPoints();
    // When the anchor is ignored, adding it here puts the unscaled, unrotated node's lower-left
    // corner at position_. Scaling and rotation still pivot on the anchor.
    Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    // Subtracting the transformed anchor makes the anchor land exactly on origin. Size 100 x 40,
    // anchor (0.5, 0.5), scale 2 and position (200, 100) give tx = 200 - 100 = 100 and ty = 100 -
    // 40 = 60.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // After each step t maps this node's space to that of p's parent, and past the root to world
    // space. Nothing is cached, so a moved ancestor counts at once and the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::fillVisibleArea() {
    setIgnoreAnchorPointForPosition(true);
    // With the anchor ignored for position, this only sets the pivot for scaling and rotation to
    // the middle.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
}

// Appearance.

void Node::setOpacity(std::uint8_t o) { opacity_ = o; }

std::uint8_t Node::getDisplayedOpacity() const {
    // Only the direct parent's flag is asked, so one ancestor that does not cascade cuts off the
    // opacity of everything above it.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    unsigned inherited = parent_->getDisplayedOpacity();
    // Adding 127 rounds to the nearest value: 128 * 127 / 255 is 63.75 and gives 64, where plain
    // division would give 63. Two full values still give 255.
    return std::uint8_t((unsigned(opacity_) * inherited + 127) / 255);
}

Color3B Node::getDisplayedColor() const {
    // Works like the opacity, channel by channel, but under its own flag.
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    auto mix = [](std::uint8_t a, std::uint8_t b) { return std::uint8_t((unsigned(a) * unsigned(b) + 127) / 255); };
    return Color3B(mix(color_.r, p.r), mix(color_.g, p.g), mix(color_.b, p.b));
}

// Hierarchy.

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        bw::log("Node::addChild: null child");
        return;
    }
    // A child sits in one list at a time; it has to be removed from its old parent before it can
    // be added here.
    if (child->parent_) {
        bw::log("Node::addChild: child already has a parent");
        return;
    }
    if (child == this) {
        bw::log("Node::addChild: a node cannot be its own child");
        return;
    }
    // Inserted before it enters, so the child's onEnter already sees its parent. The transition
    // event is sent on only if this node has had its own; otherwise the child gets it together
    // with this node.
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    // As the newest arrival the child goes after its equals: among z-orders 0, 0, 1 a new child at
    // 0 lands at index 2.
    child->orderOfArrival_ = ++nextOrderOfArrival;
    // Children stay sorted: after everything that draws before it.
    auto pos = std::find_if(children_.begin(), children_.end(),
                            [&](const Node* n) { return !drawsBefore(n, z, child->orderOfArrival_); });
    children_.insert(pos, child);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keeps the child alive through its exit callbacks.
    child->retain();
    // The exit events run while the child is still in the list and parent_ is still set, so
    // handlers can reach the parent.
    if (running_ || child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and callbacks stay paused after onExit and carry on if the child is
    // added to a running node again.
    if (cleanup) child->cleanup();
    // Exit handlers may have reordered the children; find it again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // An exit handler has already removed the child, and that nested call dropped the parent's
        // reference, so only ours is left to give back.
        if (it == children_.end()) {
            child->release();
            return;
        }
        index = std::size_t(it - children_.begin());
    }
    children_.erase(children_.begin() + std::ptrdiff_t(index));
    // Cleared before the releases, as the last one may destroy the child. It must not be touched
    // after them.
    child->parent_ = nullptr;
    child->release();  // the parent's reference
    child->release();  // ours
}

void Node::detachChildSilently(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, std::size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        // Goes through the virtual removeChild, so an override such as Menu's takes part.
        removeChild(child, cleanup);
    } else {
        bw::log("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Takes the last child each time, so erasing shifts nothing. The list is read afresh on each turn
// because exit handlers may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed inside the call.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry kInvalidTag, so searching for it would return some unrelated child.
    // Only direct children are searched, and of duplicates the first in draw order is returned.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Unnamed nodes have an empty name, so it is refused for the same reason as kInvalidTag.
    if (name.empty()) return nullptr;
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    // The same z-order again changes nothing: the node keeps its place
    // among its equals.
    if (!parent_ || z == localZOrder_) {
        // Without a parent there is no list to reorder; the value waits for addChild(child) to use
        // it.
        localZOrder_ = z;
        return;
    }
    // Re-inserted as the latest arrival among its new z-order.
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // Erase and insert only move the pointer within the list, so the parent's reference carries
    // over without a retain or release. With A and B at 0 and C at 1, setting A to 1 gives B, C,
    // A.
    if (it != siblings.end()) siblings.erase(it);
    localZOrder_ = z;
    orderOfArrival_ = ++nextOrderOfArrival;
    auto pos = std::find_if(siblings.begin(), siblings.end(),
                            [&](const Node* n) { return !drawsBefore(n, z, orderOfArrival_); });
    siblings.insert(pos, this);
}

void Node::sortAllChildren() {
    // Uses the same order as insertChild and setLocalZOrder, so a list kept by them comes out
    // unchanged.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Node* a, const Node* b) { return drawsBefore(a, b->localZOrder_, b->orderOfArrival_); });
    reorderDirty_ = false;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // The root may be this node itself. If it is not a Scene, the cast gives nullptr.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// Lifecycle.

void Node::onEnter() {
    if (running_) return;
    // Set before the children enter: a child added by a handler is then entered by addChild, and
    // the running_ test in the loop skips it.
    running_ = true;
    transitionFinished_ = false;
    // Also undoes a pause() made before the node entered.
    resume();
    // Index loop: a handler may add children, which then enter on their own.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->running_) children_[i]->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    if (!running_) return;
    // Cleared first, so a child added by an exit handler is not entered under a node that is
    // leaving.
    running_ = false;
    transitionFinished_ = false;
    pause();
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->running_) children_[i]->onExit();
}

void Node::cleanup() {
    // Unlike the pause in onExit this discards the work, so a later onEnter has nothing to resume.
    stopAllActions();
    unscheduleAllCallbacks();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// Actions.

Action* Node::runAction(Action* action) {
    if (!action) {
        bw::log("Node::runAction: null action");
        return nullptr;
    }
    // The last argument starts the action paused while the node is not running; resume() in
    // onEnter sets it going. The schedule calls below do the same.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// Scheduling.

void Node::scheduleUpdate() {
    // The lambda calls the virtual update(), so a subclass override is what runs. It holds a bare
    // this, which is why the destructor unschedules everything for this node.
    scheduler()->schedule([this](float dt) { update(dt); }, this, kUpdateKey, 0, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unschedule(kUpdateKey, this); }

void Node::update(float) {}

void Node::schedule(const Callback& cb, const std::string& key) { schedule(cb, 0, kRepeatForever, 0, key); }

void Node::schedule(const Callback& cb, float interval, const std::string& key) {
    schedule(cb, interval, kRepeatForever, 0, key);
}

void Node::schedule(const Callback& cb, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler()->schedule(cb, this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const Callback& cb, float delay, const std::string& key) {
    scheduler()->scheduleOnce(cb, this, key, delay, !running_);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    // Affects this node only; children pause through their own onExit.
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Debug.

std::string Node::describeAs(const char* kind) const {
    // Values at their defaults are left out to keep dumps short. Tag 3 at (10, 20) with size 100 x
    // 40 gives "Menu tag=3 pos=(10.0,20.0) size=(100.0,40.0)" for kind "Menu".
    std::string out = kind;
    if (tag_ != kInvalidTag) out += bw::format(" tag=%d", tag_);
    if (!name_.empty()) out += " name=\"" + name_ + "\"";
    out += bw::format(" pos=(%.1f,%.1f) size=(%.1f,%.1f)", double(position_.x), double(position_.y),
                      double(contentSize_.width), double(contentSize_.height));
    if (localZOrder_ != 0) out += bw::format(" z=%d", localZOrder_);
    if (scaleX_ != 1 || scaleY_ != 1) out += bw::format(" scale=(%.2f,%.2f)", double(scaleX_), double(scaleY_));
    if (rotation_ != 0) out += bw::format(" rot=%.1f", double(rotation_));
    if (opacity_ != 255) out += bw::format(" opacity=%u", unsigned(opacity_));
    if (!visible_) out += " hidden";
    std::size_t actions = getNumberOfRunningActions();
    if (actions) out += bw::format(" actions=%zu", actions);
    return out;
}

std::string Node::describe() const { return describeAs("Node"); }

std::string Node::describeTree() const {
    std::string out;
    struct Walker {
        static void walk(const Node* n, int depth, std::string& out) {
            // Two spaces per level, so a grandchild of the starting node is indented by four.
            // Children follow their parent in draw order, each described by its own override.
            out.append(std::size_t(depth) * 2, ' ');
            out += n->describe();
            out += '\n';
            for (const Node* c : n->getChildren()) walk(c, depth + 1, out);
        }
    };
    Walker::walk(this, 0, out);
    return out;
}

}  // namespace bw

/*
 * Turns queued touches and keys into handler calls on registered listeners. The inject methods
 * append to a queue; dispatchQueuedInput swaps it out and hands its records to dispatchTouch or
 * dispatchKey, which build a sorted, retained list with order(), walk it and drop it with
 * release(). That list is a snapshot, so handlers may add or remove listeners meanwhile, and
 * mayReceive is asked again before each handler call. Touch objects and claimed ids outlive one
 * dispatch, lasting from began to ended or cancelled. The scratch containers are shared, so one
 * dispatch has to finish before another starts.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"

namespace bw {
namespace {

enum class InputKind { kBegan, kMoved, kEnded, kCancelled, kKeyPressed, kKeyReleased };

// One record serves both families: touches carry KeyCode::kNone, keys carry id 0 and a default
// point, and dispatch reads only the fields that fit the kind.
struct QueuedInput {
    InputKind kind;
    int id;
    Vec2 viewPoint;
    KeyCode key;
};

struct Registration {
    EventListener* listener;  // retained
    // Registration number that breaks ties between equal priorities or listeners on one node;
    // std::sort is not stable, so the order has to be explicit.
    std::uint64_t order;
};

bool isTouchListener(const EventListener* l) {
    return l->getType() == EventListener::Type::kTouchOneByOne || l->getType() == EventListener::Type::kTouchAllAtOnce;
}

bool claims(const EventListenerTouchOneByOne* l, int id) {
    return std::find(l->claimed.begin(), l->claimed.end(), id) != l->claimed.end();
}

// Erases every occurrence of the id; an id that was not claimed leaves the list unchanged.
void dropClaim(EventListenerTouchOneByOne* l, int id) {
    auto& c = l->claimed;
    c.erase(std::remove(c.begin(), c.end(), id), c.end());
}

}  // namespace

struct EventDispatcher::Impl {
    std::vector<Registration> listeners;
    std::uint64_t nextOrder = 0;
    bool enabled = true;

    std::vector<QueuedInput> queue;
    // The batch being delivered, kept apart from queue so that handlers can inject without
    // disturbing the loop over it.
    std::vector<QueuedInput> processing;
    std::vector<std::pair<int, Touch*>> touches;  // under way, retained

    // Scratch space reused by every dispatch.
    std::unordered_map<const Node*, std::size_t> drawIndex;
    std::vector<std::pair<Registration, std::size_t>> sceneGraph;
    std::vector<Registration> fixedBefore, fixedAfter;
    std::vector<EventListener*> ordered;
    std::vector<Touch*> single;

    // Numbers nodes in drawing order: children with negative local z, the node itself, then the
    // remaining children. With children at z -1 and 0, the first gets 0, the parent 1 and the
    // second 2, so a higher number means nearer the front. The split at the first non-negative z
    // relies on the children being sorted by z. A hidden node returns before it is numbered, which
    // leaves its whole subtree out of drawIndex.
    void indexVisibleTree(const Node* node, std::size_t& next) {
        if (!node->isVisible()) return;
        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) indexVisibleTree(children[i], next);
        drawIndex[node] = next++;
        for (; i < children.size(); ++i) indexVisibleTree(children[i], next);
    }

    // Listeners of one family in delivery order, retained until release().
    void order(bool touch) {
        release();
        drawIndex.clear();
        sceneGraph.clear();
        fixedBefore.clear();
        fixedAfter.clear();
        // Walking the scene costs time on every event, so it is done only if a listener of this
        // family is attached to a node.
        bool anySceneGraph = false;
        for (const Registration& r : listeners)
            if (isTouchListener(r.listener) == touch && r.listener->getAssociatedNode()) anySceneGraph = true;
        Director* director = Director::getInstance();
        if (anySceneGraph && director->getRunningScene() && !director->isInTransition()) {
            std::size_t next = 0;
            indexVisibleTree(director->getRunningScene(), next);
        }
        for (const Registration& r : listeners) {
            if (isTouchListener(r.listener) != touch) continue;
            if (Node* node = r.listener->getAssociatedNode()) {
                auto it = drawIndex.find(node);
                // A node missing from the index is hidden, outside the running scene, or was not
                // indexed because of a transition; its listener is skipped for this event.
                if (it != drawIndex.end()) sceneGraph.push_back({r, it->second});
            } else if (r.listener->getFixedPriority() < 0) {
                fixedBefore.push_back(r);
            } else {
                // Fixed priority 0 lands here too, so it is delivered after the scene graph.
                fixedAfter.push_back(r);
            }
        }
        // Lower priority wins, then earlier registration: priorities 5, -2, 5 registered in that
        // order as 0, 1, 2 sort to 1, 0, 2 if compared together.
        auto byPriority = [](const Registration& a, const Registration& b) {
            int pa = a.listener->getFixedPriority(), pb = b.listener->getFixedPriority();
            return pa != pb ? pa < pb : a.order < b.order;
        };
        std::sort(fixedBefore.begin(), fixedBefore.end(), byPriority);
        std::sort(fixedAfter.begin(), fixedAfter.end(), byPriority);
        // Front-most node first; one node's listeners in registration order.
        std::sort(sceneGraph.begin(), sceneGraph.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first.order < b.first.order;
        });
        for (const Registration& r : fixedBefore) ordered.push_back(r.listener);
        for (const auto& r : sceneGraph) ordered.push_back(r.first.listener);
        for (const Registration& r : fixedAfter) ordered.push_back(r.listener);
        // The references keep each listener alive through the walk even if a handler unregisters
        // it and so drops the dispatcher's own reference.
        for (EventListener* l : ordered) l->retain();
    }

    void release() {
        for (EventListener* l : ordered) l->release();
        ordered.clear();
    }

    // Still registered, switched on, and its node still on stage.
    bool mayReceive(const EventListener* l) const {
        // Registration is checked because the snapshot may still hold a listener that an earlier
        // handler of the same event removed.
        if (!l->isRegistered() || !l->isEnabled()) return false;
        if (!enabled && !l->worksWhenDispatcherDisabled()) return false;
        const Node* node = l->getAssociatedNode();
        // A null node means a fixed-priority listener, which depends on no stage state.
        return !node || node->isRunning();
    }

    Touch* findTouch(int id) const {
        for (const auto& t : touches)
            if (t.first == id) return t.second;
        return nullptr;
    }

    // Ends a touch: gives back the reference held by touches and clears the id from every
    // one-by-one listener, so a later touch reusing the id starts with no claims. An unknown id
    // has no entry to release.
    void forgetTouch(int id) {
        for (auto it = touches.begin(); it != touches.end(); ++it)
            if (it->first == id) {
                it->second->release();
                touches.erase(it);
                break;
            }
        for (const Registration& r : listeners)
            if (r.listener->getType() == EventListener::Type::kTouchOneByOne)
                dropClaim(static_cast<EventListenerTouchOneByOne*>(r.listener), id);
    }

    void dispatchTouch(InputKind kind, int id, const Vec2& viewPoint);
    void dispatchKey(InputKind kind, KeyCode key);
};

namespace {

// Calls a handler with the listener's node kept alive, so a handler that
// removes its own node returns safely.
template <class Fn>
void callGuarded(EventListener* l, Event& event, Fn&& fn) {
    // The pointer is kept in a local because the handler may unregister the listener, which nulls
    // its associated node; the release must still reach the node that was retained.
    Node* node = l->getAssociatedNode();
    if (node) node->retain();
    event.setCurrentTarget(node);
    fn();
    if (node) node->release();
}

}  // namespace

void EventDispatcher::Impl::dispatchTouch(InputKind kind, int id, const Vec2& viewPoint) {
    // View coordinates are converted at delivery, not at injection, so the director's mapping at
    // that moment applies.
    Vec2 location = Director::getInstance()->convertToGL(viewPoint);
    Touch* touch = findTouch(id);
    if (kind == InputKind::kBegan) {
        if (touch) forgetTouch(id);  // its end never came
        touch = new Touch();
        touch->setTouchInfo(id, location, true);
        // The list takes over the reference from creation; forgetTouch gives it back.
        touches.push_back({id, touch});
    } else {
        // A move, end or cancel without a known began is dropped, for instance after
        // discardQueuedInput has forgotten the touch.
        if (!touch) return;
        touch->setTouchInfo(id, location, false);
    }
    // An extra reference for this call, since a handler may discard the touches under way while
    // the pointer is still in use here.
    touch->retain();
    order(true);
    Event event;
    single.assign(1, touch);
    // One-by-one listeners first, then all-at-once ones: a touch that a
    // one-by-one listener swallows reaches no all-at-once listener, wherever
    // that one's node is drawn.
    bool swallowed = false;
    for (EventListener* l : ordered) {
        if (l->getType() != EventListener::Type::kTouchOneByOne) continue;
        auto* one = static_cast<EventListenerTouchOneByOne*>(l);
        if (kind == InputKind::kBegan) {
            if (!mayReceive(l) || !one->onTouchBegan) continue;
            bool claimed = false;
            callGuarded(l, event, [&] { claimed = one->onTouchBegan(touch, &event); });
            if (claimed) {
                // Unregistering clears the claims, so a listener that removed itself inside
                // onTouchBegan must not get a new one. The claims check avoids storing an id
                // twice.
                if (l->isRegistered() && !claims(one, id)) one->claimed.push_back(id);
                if (one->isSwallowTouches()) swallowed = true;
            }
        } else {
            if (!claims(one, id)) continue;
            // A claiming listener that may not receive now, such as a disabled one, gets no call
            // but still swallows the touch below if swallowing is on.
            if (mayReceive(l)) {
                auto& handler = kind == InputKind::kMoved   ? one->onTouchMoved
                                : kind == InputKind::kEnded ? one->onTouchEnded
                                                            : one->onTouchCancelled;
                if (handler) callGuarded(l, event, [&] { handler(touch, &event); });
            }
            if (one->isSwallowTouches()) swallowed = true;
        }
        // The claim is recorded before this test, so stopping the event in onTouchBegan does not
        // lose it. If A claims without swallowing and B behind it claims with swallowing, both get
        // the moves and listeners behind B get none.
        if (swallowed || event.isStopped()) break;
    }
    for (EventListener* l : ordered) {
        if (swallowed || event.isStopped()) break;
        if (l->getType() != EventListener::Type::kTouchAllAtOnce || !mayReceive(l)) continue;
        auto* all = static_cast<EventListenerTouchAllAtOnce*>(l);
        auto& handler = kind == InputKind::kBegan   ? all->onTouchesBegan
                        : kind == InputKind::kMoved ? all->onTouchesMoved
                        : kind == InputKind::kEnded ? all->onTouchesEnded
                                                    : all->onTouchesCancelled;
        if (handler) callGuarded(l, event, [&] { handler(single, &event); });
    }
    release();
    // Claims are dropped only after the walk, because the ended and cancelled branches need them
    // to find their listeners.
    if (kind == InputKind::kEnded || kind == InputKind::kCancelled) forgetTouch(id);
    touch->release();
}

void EventDispatcher::Impl::dispatchKey(InputKind kind, KeyCode key) {
    order(false);
    Event event;
    for (EventListener* l : ordered) {
        if (!mayReceive(l)) continue;
        // The cast holds because order(false) leaves out both touch types, and keyboard is the
        // only other type.
        auto* keyboard = static_cast<EventListenerKeyboard*>(l);
        auto& handler = kind == InputKind::kKeyPressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (handler) callGuarded(l, event, [&] { handler(key, &event); });
        if (event.isStopped()) break;
    }
    release();
}

EventDispatcher::EventDispatcher() : impl_(new Impl()) {
    impl_->queue.reserve(32);
    impl_->processing.reserve(32);
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    discardQueuedInput();
    delete impl_;
}

// Scene-graph listeners follow `node` (priority 0); fixed ones have none.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    // A listener can be registered once at a time; a second attempt keeps the first node and
    // priority.
    if (listener->isRegistered()) {
        bw::log("EventDispatcher: listener is already registered");
        return;
    }
    listener->retain();
    // The node is stored without a reference although dispatch dereferences it, so its listeners
    // have to be removed before the node is destroyed.
    listener->setAssociatedNode(node);
    listener->setFixedPriority(priority);
    listener->setRegistered(true);
    impl_->listeners.push_back({listener, impl_->nextOrder++});
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        bw::log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        bw::log("EventDispatcher: null listener");
        return;
    }
    // The null node is what marks the listener as fixed when order() sorts it.
    registerListener(listener, nullptr, priority);
}

namespace {

// Resets the listener so it can be registered again, then gives back the dispatcher's reference.
// The release comes last because it may destroy the listener.
void unregister(EventListener* l) {
    l->setRegistered(false);
    l->setAssociatedNode(nullptr);
    if (l->getType() == EventListener::Type::kTouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(l)->claimed.clear();
    l->release();
}

}  // namespace

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto& ls = impl_->listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it)
        if (it->listener == listener) {
            ls.erase(it);
            unregister(listener);
            return;
        }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    auto& ls = impl_->listeners;
    // Listeners are collected first and released after the walk: releasing one may destroy it
    // along with whatever its handlers captured, and that must not happen while the list is being
    // iterated.
    std::vector<EventListener*> removed;
    for (auto it = ls.begin(); it != ls.end();) {
        if (it->listener->getAssociatedNode() == node) {
            removed.push_back(it->listener);
            it = ls.erase(it);
        } else {
            ++it;
        }
    }
    for (EventListener* l : removed) unregister(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<Registration> all;
    // Swapping empties the live list before any listener is released, so code run by their
    // destruction sees no registrations.
    all.swap(impl_->listeners);
    for (const Registration& r : all) unregister(r.listener);
}

void EventDispatcher::setEnabled(bool e) { impl_->enabled = e; }

bool EventDispatcher::isEnabled() const { return impl_->enabled; }

void EventDispatcher::injectTouchBegan(int id, const Vec2& p) {
    impl_->queue.push_back({InputKind::kBegan, id, p, KeyCode::kNone});
}

void EventDispatcher::injectTouchMoved(int id, const Vec2& p) {
    impl_->queue.push_back({InputKind::kMoved, id, p, KeyCode::kNone});
}

void EventDispatcher::injectTouchEnded(int id, const Vec2& p) {
    impl_->queue.push_back({InputKind::kEnded, id, p, KeyCode::kNone});
}

void EventDispatcher::injectTouchCancelled(int id, const Vec2& p) {
    impl_->queue.push_back({InputKind::kCancelled, id, p, KeyCode::kNone});
}

void EventDispatcher::injectKeyPressed(KeyCode key) {
    impl_->queue.push_back({InputKind::kKeyPressed, 0, Vec2(), key});
}

void EventDispatcher::injectKeyReleased(KeyCode key) {
    impl_->queue.push_back({InputKind::kKeyReleased, 0, Vec2(), key});
}

void EventDispatcher::dispatchQueuedInput() {
    Impl& d = *impl_;
    if (d.queue.empty()) return;
    // Input injected by handlers waits for the next tick.
    d.processing.swap(d.queue);
    Director* director = Director::getInstance();
    // A change already pending when the batch starts does not block it; only one requested during
    // the batch does. If the first of three inputs asks for a change, the other two are skipped.
    const bool changeAskedBefore = director->isSceneChangePending();
    for (const QueuedInput& in : d.processing) {
        // Once a handler of this batch has asked for a scene change, the
        // leaving scene takes no more input.
        if (director->isInTransition() || (!changeAskedBefore && director->isSceneChangePending())) continue;
        if (in.kind == InputKind::kKeyPressed || in.kind == InputKind::kKeyReleased) {
            d.dispatchKey(in.kind, in.key);
        } else {
            d.dispatchTouch(in.kind, in.id, in.viewPoint);
        }
    }
    d.processing.clear();
}

// Handlers are not told: touches vanish without a cancelled call, and their claims go with them.
// Each forgetTouch removes one entry, so the loop ends.
void EventDispatcher::discardQueuedInput() {
    Impl& d = *impl_;
    d.queue.clear();
    while (!d.touches.empty()) d.forgetTouch(d.touches.back().first);
}

std::size_t EventDispatcher::getListenerCount() const { return impl_->listeners.size(); }

}  // namespace bw

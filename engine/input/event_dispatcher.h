#pragma once
// Routes injected touches and keys to listeners. Injected input is queued
// and delivered at the start of the next tick; nothing is delivered while a
// transition runs, nor after a handler has asked for a scene change. A touch
// goes to the one-by-one listeners first, then, unless one of them swallowed
// it, to the all-at-once listeners, each family in priority order.
#include <vector>

#include "engine/input/event_listener.h"

namespace bw {

class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower priorities go first; fixed listeners with priority < 0 before the
    // scene graph, > 0 after it.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // The whole dispatcher; listeners marked to work when disabled still do.
    void setEnabled(bool e);
    bool isEnabled() const;

    // Input injection (tests and the host), in view coordinates.
    void injectTouchBegan(int id, const Vec2& viewPoint);
    void injectTouchMoved(int id, const Vec2& viewPoint);
    void injectTouchEnded(int id, const Vec2& viewPoint);
    void injectTouchCancelled(int id, const Vec2& viewPoint);
    void injectKeyPressed(KeyCode key);
    void injectKeyReleased(KeyCode key);

    // Called by the director's tick. Input queued while a transition runs, or
    // left in the batch after a handler asked for a scene change, is dropped.
    void dispatchQueuedInput();
    // Throws queued input and touches under way away (tests, reset).
    void discardQueuedInput();
    std::size_t getListenerCount() const;

    EventDispatcher();
    ~EventDispatcher();

private:
    void registerListener(EventListener* listener, Node* node, int priority);
    struct Impl;
    Impl* impl_;
};

}  // namespace bw

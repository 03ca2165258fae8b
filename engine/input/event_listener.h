#pragma once
// Listeners for touches and keys. A listener registered at scene-graph
// priority follows its node: the front-most node gets events first, and a
// node that is not running (or is hidden) gets nothing.
#include <functional>
#include <vector>

#include "engine/base/ref.h"
#include "engine/input/touch.h"

namespace bw {

class Event;
class Node;

class EventListener : public Ref {
public:
    enum class Type { kTouchOneByOne, kTouchAllAtOnce, kKeyboard };
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // Keeps working while the whole dispatcher is switched off.
    void setWorksWhenDispatcherDisabled(bool w) { worksWhenDispatcherDisabled_ = w; }
    bool worksWhenDispatcherDisabled() const { return worksWhenDispatcherDisabled_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    // Used by the dispatcher.
    void setAssociatedNode(Node* n) { node_ = n; }
    void setFixedPriority(int p) { fixedPriority_ = p; }
    bool isRegistered() const { return registered_; }
    void setRegistered(bool r) { registered_ = r; }

protected:
    explicit EventListener(Type t) : type_(t) {}
    Type type_;
    bool enabled_ = true;
    bool worksWhenDispatcherDisabled_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;  // not retained
    int fixedPriority_ = 0;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// One touch at a time: began returns true to claim the touch; the claimed
// touch's moves, end and cancel come to this listener. With swallowing on, a
// claimed touch reaches no listener behind this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touch ids this listener has claimed (used by the dispatcher).
    std::vector<int> claimed;

    EventListenerTouchOneByOne() : EventListener(Type::kTouchOneByOne) {}

private:
    bool swallow_ = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
    EventListenerTouchAllAtOnce() : EventListener(Type::kTouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    EventListenerKeyboard() : EventListener(Type::kKeyboard) {}
};

}  // namespace bw

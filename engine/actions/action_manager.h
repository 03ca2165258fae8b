#pragma once
// Runs the actions of every node. The manager retains each action while it
// runs; a node's actions step in the order they were started, and nodes in
// the order their first action started. An action started during tick n
// takes its first step in tick n + 1. Paused targets (nodes off stage) keep
// their actions without stepping them.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bw {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` now (startWithTarget); it steps from the
    // next tick on, unless the target is paused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Drops the pause record of a node that is going away.
    void forgetTarget(const Node* target);

    // Marks the start of a tick; update() does it itself when not called.
    void beginFrame();
    void update(float dt);

private:
    struct Slot {
        Action* action = nullptr;  // retained; nullptr once removed
        std::uint64_t addedInFrame = 0;
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot> slots;
        std::size_t live = 0;
        bool paused = false;
    };
    Entry* entryFor(const Node* target) const;
    void removeSlot(Entry& entry, std::size_t index);
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::unordered_set<const Node*> pausedTargets_;
    Action* stepping_ = nullptr;  // the action inside step(), if any
    bool steppingRemoved_ = false;
    std::uint64_t frame_ = 0;
    bool frameBegun_ = false;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

}  // namespace bw

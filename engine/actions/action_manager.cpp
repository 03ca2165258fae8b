/*
 * Steps each node's actions and keeps the lists steady while they run. addAction() retains the
 * action and files it under one entry per target; update() walks the entries and removes what has
 * finished. Removal during a tick only empties the slot, and compact() closes the gaps and deletes
 * empty entries after the loop, so indexes and Entry pointers hold while an action adds or removes
 * others. Pausing lives in two places: a flag on the entry, read by update(), and a set of targets
 * that outlasts the entry.
 */
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace bw {

ActionManager::ActionManager() { entries_.reserve(64); }

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::entryFor(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        bw::log("ActionManager: addAction needs an action and a target");
        return;
    }
    Entry* entry = entryFor(target);
    if (!entry) {
        entry = new Entry();
        entries_.push_back(entry);
        byTarget_[target] = entry;
    }
    // The paused argument counts only here; while the target still has a running action, the entry
    // keeps the state it has.
    if (entry->live == 0) {
        // A fresh (or emptied) entry takes the target's current state.
        entry->target = target;
        entry->paused = paused || pausedTargets_.count(target) != 0;
    }
    action->retain();
    // The slot is in place before startWithTarget(), so a removal made from inside that call finds
    // the action.
    entry->slots.push_back({action, frame_});
    ++entry->live;
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& entry, std::size_t index) {
    Action* action = entry.slots[index].action;
    if (!action) return;
    // Emptied before stop() and release(), so a call back into the manager from either cannot
    // remove the same slot twice.
    entry.slots[index].action = nullptr;
    --entry.live;
    needsCompaction_ = true;
    // Stopped at once, so an action removed from inside its own step (a
    // call-back that stops its node's actions) runs none of its remainder;
    // update() releases it once that step returns.
    action->stop();
    if (action == stepping_) {
        steppingRemoved_ = true;
        return;
    }
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* entry : entries_)
        for (std::size_t i = 0; i < entry->slots.size(); ++i)
            if (entry->slots[i].action == action) {
                removeSlot(*entry, i);
                // compact() may delete the entry and shift entries_, so the loop must not go on
                // after it.
                if (!updating_) compact();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = entryFor(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Action* a = entry->slots[i].action;
        if (a && a->getTag() == tag) {
            removeSlot(*entry, i);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = entryFor(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Action* a = entry->slots[i].action;
        if (a && a->getTag() == tag) removeSlot(*entry, i);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = entryFor(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) removeSlot(*entry, i);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e];
        for (std::size_t i = 0; i < entry->slots.size(); ++i) removeSlot(*entry, i);
    }
    pausedTargets_.clear();
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    Entry* entry = entryFor(target);
    if (!entry) return nullptr;
    for (const Slot& s : entry->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = entryFor(target);
    return entry ? entry->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const Entry* e : entries_) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Recorded even when the target has no entry, so an action added later starts out paused.
    pausedTargets_.insert(target);
    if (Entry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(target);
    if (Entry* entry = entryFor(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const { return pausedTargets_.count(target) != 0; }

void ActionManager::forgetTarget(const Node* target) { pausedTargets_.erase(target); }

void ActionManager::beginFrame() {
    ++frame_;
    frameBegun_ = true;
}

void ActionManager::update(float dt) {
    if (!frameBegun_) beginFrame();
    updating_ = true;
    // Entries and slots added during the loop wait for the next tick, so
    // fixed counts taken up front are enough.
    const std::size_t entryCount = entries_.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries_[e];
        if (entry->live == 0 || entry->paused) continue;
        Node* target = entry->target;
        // Keeps the node alive even if one of its actions removes it.
        target->retain();
        const std::size_t slotCount = entry->slots.size();
        // The pause flag is read again before each slot, so an action that pauses its own node
        // holds back the rest in this tick.
        for (std::size_t i = 0; i < slotCount && !entry->paused; ++i) {
            Action* action = entry->slots[i].action;
            // An action added in frame 7 has addedInFrame 7, so it is skipped while frame_ is 7
            // and first steps when frame_ is 8.
            if (!action || entry->slots[i].addedInFrame >= frame_) continue;
            stepping_ = action;
            steppingRemoved_ = false;
            action->step(dt);
            stepping_ = nullptr;
            if (steppingRemoved_) {
                action->release();
                continue;
            }
            if (action->isDone()) {
                // stepping_ is already null, so removeSlot() stops and releases the action right
                // here.
                removeSlot(*entry, i);
            }
        }
        target->release();
    }
    updating_ = false;
    frameBegun_ = false;
    if (needsCompaction_) compact();
}

// Must not run inside the loop of update(), which relies on slot indexes and Entry pointers; hence
// the updating_ checks in the callers. remove_if keeps the order of what stays, so actions still
// step in the order they started.
void ActionManager::compact() {
    needsCompaction_ = false;
    for (Entry* entry : entries_) {
        auto& s = entry->slots;
        s.erase(std::remove_if(s.begin(), s.end(), [](const Slot& x) { return x.action == nullptr; }), s.end());
    }
    // remove_if tests each entry once, so each is deleted at most once; the pointers left past end
    // are erased without being followed.
    auto end = std::remove_if(entries_.begin(), entries_.end(), [this](Entry* entry) {
        if (entry->live != 0) return false;
        byTarget_.erase(entry->target);
        delete entry;
        return true;
    });
    entries_.erase(end, entries_.end());
}

}  // namespace bw

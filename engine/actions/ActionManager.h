#pragma once

#include "base/RefPtr.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace yb {

class Action;
class Node;

/// Runs the actions of every node, once a frame. Running actions are
/// retained; their targets are retained while an action steps, so an action
/// (or a call it makes) may remove its own node or the whole scene.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` (retained) on `target` (non-owning; its cleanup or
    /// destructor removes its actions). A paused target's actions stand still.
    /// An action started from a timer or action callback begins as late as
    /// that callback fired (Scheduler::callbackLateness): started from a timer
    /// it steps that lateness in this frame's update; started while the
    /// actions step (from a call) it steps next frame, the lateness added.
    /// An action that is already running is refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Advances every running action by dt.
    void update(float dt);

private:
    struct Entry;

    std::vector<std::unique_ptr<Entry>> m_entries;
    /// Entries removed while update() runs are only marked; they go after it.
    int m_updateDepth = 0;
};

} // namespace yb

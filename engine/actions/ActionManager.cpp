/*
 * Keeps one entry per running action and steps them all in the order they were added. Actions and
 * their callbacks may add or remove actions while update() runs, so removal then only marks an
 * entry, and the outermost update() erases the marked ones at its end. Whatever reads the list has
 * to skip marked entries.
 */
#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "base/Assert.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scheduler/Scheduler.h"

#include <algorithm>

namespace yb {

struct ActionManager::Entry {
    RefPtr<Action> action;
    Node* target = nullptr;
    bool paused = false;
    bool removed = false;
    /// Not stepped yet: the first step makes up for a late start.
    bool fresh = true;
    /// Seconds late the callback that started the action fired.
    float lateness = 0;
    /// Started from a timer, before this frame's actions: its first step is
    /// the lateness alone, not the frame.
    bool startedBeforeStep = false;
};

namespace {

// Stops each matching entry, then erases it unless an update is running. Entries already marked
// are never offered to match, so no action is stopped twice by it.
template <typename Entries, typename Match> void dropEntries(Entries& entries, bool updating, Match match)
{
    for (auto& entry : entries) {
        if (!entry->removed && match(*entry)) {
            entry->removed = true;
            entry->action->stop();
        }
    }
    if (!updating) {
        std::erase_if(entries, [](const auto& entry) { return entry->removed; });
    }
}

} // namespace

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    YB_ASSERT(action && target, "addAction needs an action and a target");
    YB_ASSERT(!action || !action->getTarget(), "addAction of an action that is already running");
    // Repeats the assertions as a plain check, so a refused call changes nothing.
    if (!action || !target || action->getTarget()) {
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->action = action;
    entry->target = target;
    entry->paused = paused;
    const Scheduler& scheduler = Director::instance().getScheduler();
    if (scheduler.inTimedCallback()) {
        entry->lateness = scheduler.callbackLateness();
        // A depth of zero means this frame's update has not begun, so the action will still be
        // stepped in it.
        entry->startedBeforeStep = m_updateDepth == 0;
    }
    action->start(target);
    m_entries.push_back(std::move(entry));
}

void ActionManager::removeAction(Action* action)
{
    bool found = false;
    dropEntries(m_entries, m_updateDepth > 0, [action, &found](const Entry& e) {
        // The found flag limits the removal to the first match.
        const bool match = !found && e.action == action;
        found = found || match;
        return match;
    });
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    bool found = false;
    dropEntries(m_entries, m_updateDepth > 0, [tag, target, &found](const Entry& e) {
        const bool match = !found && e.target == target && e.action->getTag() == tag;
        found = found || match;
        return match;
    });
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    dropEntries(m_entries, m_updateDepth > 0, [target](const Entry& e) { return e.target == target; });
}

void ActionManager::removeAllActions()
{
    dropEntries(m_entries, m_updateDepth > 0, [](const Entry&) { return true; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const auto& entry : m_entries) {
        // A marked entry may still be in the list during an update, but it counts as gone.
        if (!entry->removed && entry->target == target && entry->action->getTag() == tag) {
            return entry->action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActions(const Node* target) const
{
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
        [target](const auto& entry) { return !entry->removed && entry->target == target; }));
}

void ActionManager::pauseTarget(Node* target)
{
    for (auto& entry : m_entries) {
        // Affects only actions already added; later ones follow the paused argument of addAction.
        entry->paused = entry->paused || entry->target == target;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    for (auto& entry : m_entries) {
        entry->paused = entry->paused && entry->target != target;
    }
}

void ActionManager::update(float dt)
{
    ++m_updateDepth;
    // Actions added meanwhile are appended and first step next frame.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Adding an action may move the vector's storage, but the entry itself stays where it is
        // on the heap. Nothing is erased before the outermost update ends, so the index stays
        // valid too.
        Entry* entry = m_entries[i].get();
        // A paused entry stays fresh and keeps its lateness for its first real step.
        if (entry->removed || entry->paused) {
            continue;
        }
        float stepTime = dt;
        if (entry->fresh) {
            entry->fresh = false;
            // With dt 0.016 and a lateness of 0.004, an action started from a timer before the
            // update first steps 0.004; one started during the previous update steps 0.020.
            stepTime = entry->startedBeforeStep ? entry->lateness : dt + entry->lateness;
        }
        // Both stay alive through callbacks that stop the action or remove the node.
        const RefPtr<Action> action = entry->action;
        const RefPtr<Node> target(entry->target);
        action->step(stepTime);
        // If the step removed its own action, stop() has already been called and must not run
        // again.
        if (!entry->removed && action->isDone()) {
            entry->removed = true;
            action->stop();
        }
    }
    // A nested update leaves the erasing to the outer one, whose loop still uses its indices.
    if (--m_updateDepth == 0) {
        std::erase_if(m_entries, [](const auto& entry) { return entry->removed; });
    }
}

} // namespace yb

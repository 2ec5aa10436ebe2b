#pragma once

#include "base/Ref.h"

#include <utility>

namespace yb {

class Node;

/// A change of a node over time. Actions are reference counted; the action
/// manager retains a running action until it ends or is stopped.
///
/// Time flows in through step(dt); an action that ends inside a frame
/// reports how far it overshot, so what follows it (the next action of a
/// sequence, or an action started from a call at its end) starts on time.
class Action : public Ref {
public:
    /// Allocates an action and hands it to the frame's pool.
    template <typename T, typename... Args> static T* make(Args&&... args)
    {
        T* action = new T(std::forward<Args>(args)...);
        action->autorelease();
        return action;
    }

    /// Binds the action to its target (non-owning) and resets its clock.
    virtual void start(Node* target);
    /// Advances by dt seconds; returns the seconds of dt left over once the
    /// action has finished (0 while it still runs).
    virtual float step(float dt) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;
    /// Called when the action is stopped before it finished, and when it
    /// ends. Unbinds the target; a stopped action may be started again.
    virtual void stop();

    /// A new action that undoes this one (same duration), owned by the pool.
    /// Actions that cannot be reversed return null.
    [[nodiscard]] virtual Action* reverse() const { return nullptr; }
    /// A fresh copy that can run on another target, owned by the pool.
    [[nodiscard]] virtual Action* clone() const = 0;

    /// Seconds the action lasts; 0 for instant actions, negative for endless ones.
    [[nodiscard]] virtual float duration() const = 0;

    /// The node the action runs on (non-owning); null when not running.
    [[nodiscard]] Node* getTarget() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

protected:
    Action() = default;

private:
    Node* m_target = nullptr;
    int m_tag = -1;
};

} // namespace yb

#pragma once

#include "actions/Action.h"

namespace yb {

/// An action of fixed duration whose effect depends only on its progress:
/// moves, scales, fades and the like derive from it, and easing reshapes
/// its progress curve.
class TimedAction : public Action {
public:
    void start(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] bool isDone() const override { return m_done; }
    [[nodiscard]] float duration() const override { return m_duration; }

    /// Shows the state at progress `t`: 0 at the start, exactly 1 at the end;
    /// an easing curve may pass values outside [0, 1] in between.
    virtual void update(float t) = 0;

protected:
    /// A negative duration counts as 0.
    explicit TimedAction(float duration);

private:
    float m_duration;
    double m_elapsed = 0;
    bool m_done = false;
};

} // namespace yb

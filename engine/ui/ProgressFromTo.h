#pragma once

#include "actions/TimedAction.h"

namespace yb {

/// Moves a ProgressTimer's percentage from one value to another over a
/// duration; the last step sets exactly the end value. On any other target
/// it does nothing but take its time.
class ProgressFromTo : public TimedAction {
public:
    /// Owned by the frame's pool.
    [[nodiscard]] static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    /// Shows the start value at once.
    void start(Node* target) override;
    void update(float t) override;
    /// From the end value back to the start value.
    [[nodiscard]] Action* reverse() const override;
    [[nodiscard]] Action* clone() const override;

private:
    friend class Action;
    ProgressFromTo(float duration, float fromPercentage, float toPercentage);

    float m_from;
    float m_to;
};

namespace actions {

/// See ProgressFromTo. Owned by the frame's pool.
Action* progressFromTo(float duration, float fromPercentage, float toPercentage);

} // namespace actions

} // namespace yb

/*
 * Interpolates linearly between two stored percentages and passes the result to the target if it
 * is a ProgressTimer, while reverse() and clone() build fresh actions from the stored values and
 * carry over no progress.
 */
#include "ui/ProgressFromTo.h"

#include "ui/ProgressTimer.h"

namespace yb {

ProgressFromTo::ProgressFromTo(float duration, float fromPercentage, float toPercentage)
    : TimedAction(duration)
    , m_from(fromPercentage)
    , m_to(toPercentage)
{
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    return make<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

void ProgressFromTo::start(Node* target)
{
    TimedAction::start(target);
    update(0);
}

void ProgressFromTo::update(float t)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) {
        // From 20 to 80, t = 0.25 gives 35. The end value is used directly because the
        // interpolation could miss it by a rounding error.
        timer->setPercentage(t >= 1 ? m_to : m_from + (m_to - m_from) * t);
    }
}

Action* ProgressFromTo::reverse() const
{
    return create(duration(), m_to, m_from);
}

Action* ProgressFromTo::clone() const
{
    return create(duration(), m_from, m_to);
}

namespace actions {

Action* progressFromTo(float duration, float fromPercentage, float toPercentage)
{
    return ProgressFromTo::create(duration, fromPercentage, toPercentage);
}

} // namespace actions

} // namespace yb

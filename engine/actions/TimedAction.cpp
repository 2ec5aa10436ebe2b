/*
 * Counts elapsed time against a fixed duration, passes the progress to update() and returns the
 * time left over.
 */
#include "actions/TimedAction.h"

#include <algorithm>

namespace yb {

TimedAction::TimedAction(float duration)
    : m_duration(std::max(0.0f, duration))
{
}

void TimedAction::start(Node* target)
{
    Action::start(target);
    m_elapsed = 0;
    m_done = false;
}

float TimedAction::step(float dt)
{
    if (m_done) {
        return dt;
    }
    m_elapsed += dt;
    // Tested first, which also keeps a zero duration out of the division below.
    if (m_elapsed >= m_duration) {
        m_done = true;
        update(1);
        return static_cast<float>(m_elapsed - m_duration);
    }
    update(static_cast<float>(m_elapsed / m_duration));
    return 0;
}

} // namespace yb

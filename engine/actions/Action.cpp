/*
 * Sets and clears the target whose presence marks an action as running.
 */
#include "actions/Action.h"

namespace yb {

void Action::start(Node* target)
{
    m_target = target;
}

void Action::stop()
{
    m_target = nullptr;
}

} // namespace yb

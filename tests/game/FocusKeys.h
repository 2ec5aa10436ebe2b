#pragma once

#include "events/Event.h"
#include "ui/FocusNavigator.h"

#include <set>
#include <vector>

namespace yb {
class Node;
}

namespace yb::test {

/// The keyboard alone on the running scene, through a focus navigator of its
/// own: keys go in through the scene driver's dispatcher, as the runner's do.
/// A gamepad's d-pad, A, B and Start are the arrows, Enter, Back and Pause,
/// so what the arrows reach here a pad reaches too.
class FocusKeys {
public:
    /// Presses and releases `key`.
    static void stroke(KeyCode key);

    /// The widget the focus is shown on, or null.
    [[nodiscard]] Node* shown() { return m_navigator.shownFocus(); }
    /// The widgets Tab visits, from where the focus starts until it comes
    /// round to it again (the key that first shows the focus included).
    [[nodiscard]] std::vector<Node*> tabRound();
    /// Every widget an arrow leads to from where the focus starts, one arrow
    /// at a time (Tab only takes the focus back to where the next arrow goes from).
    [[nodiscard]] std::set<Node*> arrowReach();
    /// Tabs until `widget` has the focus; false when the round never reaches it.
    bool tabTo(const Node& widget);

private:
    void show();

    FocusNavigator m_navigator;
};

} // namespace yb::test

#pragma once

#include "scene/Node.h"

namespace yb {

/// An invisible box that makes the area under it reachable by the focus,
/// for things that are not buttons (a list row, a panel that takes a tap).
/// Pressing it taps its centre, as a finger would.
class FocusTarget : public Node {
public:
    /// A box of `size` with its bottom-left corner at the parent's origin.
    /// Owned by the frame's pool until it is added.
    [[nodiscard]] static FocusTarget* create(Size size);

protected:
    friend class Node;
    FocusTarget() = default;
};

} // namespace yb

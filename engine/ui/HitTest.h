#pragma once

#include "base/Geometry.h"

namespace yb {

class Node;
class ScrollView;

/// True when the world point falls inside `node`'s content box (through its
/// world transform), the node and all its ancestors are visible, and no
/// clipping scroll view above it hides that point.
[[nodiscard]] bool isTouchOnNode(const Node& node, Vec2 worldPoint);

/// The nearest scroll view above `node`, or null. Non-owning.
[[nodiscard]] ScrollView* enclosingScrollView(const Node& node);

} // namespace yb

/*
 * Both functions walk up the parent chain and change nothing: one decides whether a world point
 * hits a node, the other finds the nearest scroll view.
 */
#include "ui/HitTest.h"

#include "ui/ScrollView.h"

namespace yb {

bool isTouchOnNode(const Node& node, Vec2 worldPoint)
{
    if (!node.isVisible()) {
        return false;
    }
    const Size size = node.getContentSize();
    const Vec2 local = node.convertToNodeSpace(worldPoint);
    // The size test comes first, so a node without an area cannot be hit, whatever contains says
    // about edges.
    if (size.width <= 0 || size.height <= 0 || !Rect(Vec2(), size).contains(local)) {
        return false;
    }
    for (const Node* ancestor = node.getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
        // Nested clipping views must each contain the point.
        const auto* scroll = dynamic_cast<const ScrollView*>(ancestor);
        if (scroll && scroll->isClippingEnabled() && !scroll->containsWorldPoint(worldPoint)) {
            return false;
        }
    }
    return true;
}

ScrollView* enclosingScrollView(const Node& node)
{
    for (Node* ancestor = node.getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(ancestor)) {
            return scroll;
        }
    }
    return nullptr;
}

} // namespace yb

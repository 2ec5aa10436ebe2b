#pragma once

#include "scene/Node.h"

#include <functional>

namespace yb {

/// The visible focus: a light ring with a dark edge around the focused
/// widget's box, drawn over the scene (see Director::setOverlay). It follows
/// the widget as it moves, scales or scrolls.
class FocusRing : public Node {
public:
    /// Gives the node to ring each frame (non-owning), or null for none.
    using TargetSource = std::function<Node*()>;

    /// Owned by the frame's pool until retained.
    [[nodiscard]] static FocusRing* create(TargetSource source);

    /// Units between the widget's box and the ring, and the ring's widths.
    static constexpr float gap = 10;
    static constexpr float width = 10;
    static constexpr float edge = 4;
    static constexpr Color4B ringColour { 255, 255, 255, 235 };
    static constexpr Color4B edgeColour { 20, 24, 32, 200 };

    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    explicit FocusRing(TargetSource source);

private:
    TargetSource m_source;
};

} // namespace yb

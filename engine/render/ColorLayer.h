#pragma once

#include "base/Color.h"
#include "scene/Layer.h"

namespace yb {

/// A layer filled with one colour. The colour's alpha becomes the node's
/// opacity, so fades act on it like on any node.
class ColorLayer : public Layer {
public:
    /// The size of the visible area.
    [[nodiscard]] static ColorLayer* create(Color4B color);
    [[nodiscard]] static ColorLayer* create(Color4B color, float width, float height);

    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    ColorLayer() = default;

private:
    void setFill(Color4B color);
};

} // namespace yb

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
    ColorLayer(Color4B color, Size size, bool visibleSize);
    bool init() override;

private:
    Color4B m_initialColor;
    Size m_initialSize;
    bool m_useVisibleSize;
};

} // namespace yb

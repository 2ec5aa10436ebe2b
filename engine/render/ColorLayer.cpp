/*
 * Paints its whole content rectangle in one colour, which setFill splits into the node's colour
 * and opacity; draw then uses the values the DrawContext carries, not the ones given to create.
 */
#include "render/ColorLayer.h"

#include "render/Renderer.h"

namespace yb {

ColorLayer* ColorLayer::create(Color4B color)
{
    ColorLayer* layer = createWith<ColorLayer>();
    if (layer) {
        layer->setFill(color);
    }
    return layer;
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height)
{
    ColorLayer* layer = create(color);
    if (layer) {
        layer->setContentSize(Size(width, height));
    }
    return layer;
}

void ColorLayer::setFill(Color4B color)
{
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
}

void ColorLayer::draw(const DrawContext& context)
{
    context.renderer.drawRect(context.transform, getContentSize(), Color4B(context.color, context.opacity));
}

} // namespace yb

/*
 * Loads widget pictures and draws them centred in a box.
 */
#include "ui/WidgetImage.h"

#include "render/Sprite.h"

namespace yb {

Sprite* loadImage(std::string_view name, ImageSource source)
{
    if (name.empty()) {
        return nullptr;
    }
    return source == ImageSource::File ? Sprite::create(name) : Sprite::createWithSpriteFrameName(name);
}

void drawImageCentred(Sprite& image, const DrawContext& context, Size box, float zoom)
{
    const Size size = image.getContentSize();
    // The scaled size is what gets centred: an image 40 wide at zoom 1.5 covers 60, so in a box
    // 100 wide it starts at 20.
    const Affine placement { zoom, 0, 0, zoom, (box.width - size.width * zoom) / 2,
        (box.height - size.height * zoom) / 2 };
    image.draw(DrawContext { context.renderer, context.transform * placement, context.opacity, context.color });
}

} // namespace yb

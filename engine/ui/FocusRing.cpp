#include "ui/FocusRing.h"

#include "render/Renderer.h"

namespace yb {
namespace {

/// A frame `thickness` wide just outside `box`, in world units.
void drawFrame(Renderer& renderer, const Rect& box, float thickness, Color4B colour)
{
    const auto bar = [&](float x, float y, float w, float h) {
        Affine at;
        at.tx = x;
        at.ty = y;
        renderer.drawRect(at, Size(w, h), colour);
    };
    const float outerWidth = box.size.width + 2 * thickness;
    bar(box.minX() - thickness, box.maxY(), outerWidth, thickness);
    bar(box.minX() - thickness, box.minY() - thickness, outerWidth, thickness);
    bar(box.minX() - thickness, box.minY(), thickness, box.size.height);
    bar(box.maxX(), box.minY(), thickness, box.size.height);
}

Rect grown(const Rect& box, float by)
{
    return { box.minX() - by, box.minY() - by, box.size.width + 2 * by, box.size.height + 2 * by };
}

} // namespace

FocusRing* FocusRing::create(TargetSource source)
{
    return createWith<FocusRing>(std::move(source));
}

FocusRing::FocusRing(TargetSource source)
    : m_source(std::move(source))
{
}

void FocusRing::draw(const DrawContext& context)
{
    const Node* target = m_source ? m_source() : nullptr;
    if (target == nullptr) {
        return;
    }
    const Rect box = grown(target->nodeToWorldTransform().boundsOf(target->getContentSize()), gap);
    drawFrame(context.renderer, box, width, ringColour);
    drawFrame(context.renderer, grown(box, width), edge, edgeColour);
}

} // namespace yb

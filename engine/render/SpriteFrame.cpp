/*
 * Describes one picture's place in a texture and validates it before a frame can exist. Both
 * create overloads are the way in, since the constructor is private: the whole-texture one
 * delegates to the full one, which calls fits and returns null on failure. A frame is not modified
 * after construction here, so the bounds check holds for its lifetime.
 */
#include "render/SpriteFrame.h"

#include "base/Log.h"

namespace yb {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
    : m_texture(texture), m_rect(rect), m_rotated(rotated), m_offset(offset), m_originalSize(originalSize)
{
}

SpriteFrame* SpriteFrame::create(Texture* texture)
{
    if (!texture) {
        return nullptr;
    }
    const Size size = texture->getContentSize();
    return create(texture, Rect(Vec2(), size), false, Vec2(), size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    if (!texture) {
        return nullptr;
    }
    if (!fits(*texture, rect, rotated)) {
        logTagged("sprite frame", "refused: {{%g,%g},{%g,%g}}%s does not lie inside its %dx%d texture",
                  rect.minX(), rect.minY(), rect.size.width, rect.size.height, rotated ? " (rotated)" : "",
                  texture->pixelsWide(), texture->pixelsHigh());
        return nullptr;
    }
    // One missing or non-positive side replaces both, so the picture then counts as untrimmed.
    if (originalSize.width <= 0 || originalSize.height <= 0) {
        originalSize = rect.size;
    }
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

bool SpriteFrame::fits(const Texture& texture, const Rect& rect, bool rotated)
{
    // A rotated picture occupies its height across the page. A 30x50 frame at x 90 of a 128 wide
    // page reaches 140 when rotated and is refused; unrotated it ends at 120 and fits.
    const float storedWidth = rotated ? rect.size.height : rect.size.width;
    const float storedHeight = rotated ? rect.size.width : rect.size.height;
    return rect.size.width > 0 && rect.size.height > 0 && rect.minX() >= 0 && rect.minY() >= 0 &&
           rect.minX() + storedWidth <= static_cast<float>(texture.pixelsWide()) &&
           rect.minY() + storedHeight <= static_cast<float>(texture.pixelsHigh());
}

Rect SpriteFrame::quadInOriginal() const
{
    // Centres the trimmed picture, then shifts it: 60 wide in an original 100 wide with offset 5
    // starts at (100 - 60) / 2 + 5 = 25.
    const float x = (m_originalSize.width - m_rect.size.width) / 2 + m_offset.x;
    const float y = (m_originalSize.height - m_rect.size.height) / 2 + m_offset.y;
    return {Vec2(x, y), m_rect.size};
}

} // namespace yb

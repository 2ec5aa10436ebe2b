#include "text/SystemLabel.h"

#include "base/Log.h"
#include "render/Renderer.h"

#include "SystemFont.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace yb {
namespace {

int wrappedAlign(TextHAlignment alignment)
{
    switch (alignment) {
    case TextHAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextHAlignment::Left:
        break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

/// Where a span of `length` starts inside a box of `box` (0, centred, end).
float placed(float box, float length, int where)
{
    return where == 0 ? 0.0f : where == 1 ? (box - length) / 2 : box - length;
}

} // namespace

SystemLabel::SystemLabel(std::string_view text, std::string_view fontName, float fontSize, Size dimensions,
                         TextHAlignment hAlign, TextVAlignment vAlign)
    : m_text(text), m_fontName(fontName), m_fontSize(fontSize), m_dimensions(dimensions), m_hAlign(hAlign),
      m_vAlign(vAlign)
{
}

SystemLabel* SystemLabel::create(std::string_view text, std::string_view fontName, float fontSize, Size dimensions,
                                 TextHAlignment hAlign, TextVAlignment vAlign)
{
    return createWith<SystemLabel>(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool SystemLabel::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    render();
    return true;
}

void SystemLabel::setString(std::string_view text)
{
    if (text != m_text) {
        m_text = text;
        render();
    }
}

void SystemLabel::setFontName(std::string_view fontName)
{
    if (fontName != m_fontName) {
        m_fontName = fontName;
        render();
    }
}

void SystemLabel::setFontSize(float fontSize)
{
    if (fontSize != m_fontSize) {
        m_fontSize = fontSize;
        render();
    }
}

void SystemLabel::setDimensions(Size dimensions)
{
    if (!(dimensions == m_dimensions)) {
        m_dimensions = dimensions;
        render();
    }
}

void SystemLabel::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (hAlign != m_hAlign || vAlign != m_vAlign) {
        m_hAlign = hAlign;
        m_vAlign = vAlign;
        render();
    }
}

void SystemLabel::render()
{
    // Dropped first, so that empty text or a failure below leaves the label without a texture.
    m_texture.reset();
    // The size is rounded to whole pixels, so 20.5 asks for 21.
    SystemFont* font = m_text.empty() ? nullptr : SystemFont::get(m_fontName, static_cast<int>(std::lround(m_fontSize)));
    if (font) {
        // The alignment is state of the TTF font, which SystemFont::get shares between labels of
        // the same name and size, so it has to be set again before each rendering.
        TTF_SetFontWrappedAlign(font->ttf(), wrappedAlign(m_hAlign));
        // A wrap width of 0 makes SDL_ttf break at newlines alone.
        const int wrapWidth = m_dimensions.width > 0 ? static_cast<int>(m_dimensions.width) : 0;
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font->ttf(), m_text.c_str(), SDL_Color{255, 255, 255, 255}, wrapWidth);
        if (!surface) {
            logTagged("font", "cannot render a label in %s: %s", m_fontName.c_str(), TTF_GetError());
        } else if (auto image = Image::adopt(surface, "label text")) {
            m_texture = Texture::create(std::move(*image));
        }
    }
    // Without a texture, an axis that has no set dimension shrinks to 0.
    const Size text = m_texture ? m_texture->getContentSize() : Size();
    setContentSize(Size(m_dimensions.width > 0 ? m_dimensions.width : text.width,
                        m_dimensions.height > 0 ? m_dimensions.height : text.height));
}

void SystemLabel::draw(const DrawContext& context)
{
    if (!m_texture) {
        return;
    }
    // The rendered text sits in the content box by the alignment; what falls
    // outside the box is cut off.
    const Size box = getContentSize();
    const Size text = m_texture->getContentSize();
    // The casts rely on the order of the enums: 0 is left or top, 1 is centre, 2 is right or
    // bottom.
    const float left = placed(box.width, text.width, static_cast<int>(m_hAlign));
    const float top = placed(box.height, text.height, static_cast<int>(m_vAlign));
    // Clips the text to the box. A text 140 wide centred in a box of 100 has left = -20; the
    // visible span is 0 to 100, so source starts at x = 20 with width 100.
    const float visibleLeft = std::max(0.0f, left);
    const float visibleTop = std::max(0.0f, top);
    const float visibleRight = std::min(box.width, left + text.width);
    const float visibleBottom = std::min(box.height, top + text.height);
    if (visibleRight <= visibleLeft || visibleBottom <= visibleTop) {
        return;
    }
    const Rect source(visibleLeft - left, visibleTop - top, visibleRight - visibleLeft, visibleBottom - visibleTop);
    // The visible edges count down from the top but node space counts up: in a box 50 high,
    // top-aligned text 20 high ends at visibleBottom 20 and gets y = 30.
    const Rect quad(visibleLeft, box.height - visibleBottom, source.size.width, source.size.height);
    context.renderer.drawTexture(
        TextureQuad{m_texture.get(), source, false, quad, Color4B(context.color, context.opacity)}, context.transform);
}

} // namespace yb

/*
 * Turns a UTF-8 string into positioned glyph quads of a bitmap font and draws them. The font is
 * loaded in init; from then on a change to text, alignment or box goes through layout, which
 * decodes the text, breaks it into lines, aligns them and rebuilds the glyph list, line count and
 * content size together. draw replays that list without measuring anything. Measuring and placing
 * walk the characters with the same kerning and skipping rules, and must stay in step for wrapping
 * and alignment to match what is drawn.
 */
#include "text/BitmapLabel.h"

#include "render/Renderer.h"
#include "text/Utf8.h"

#include <algorithm>

namespace yb {
namespace {

// A half-open range of indices into the decoded text, not into the UTF-8 bytes, with its measured
// width. The newline or space a line broke at lies outside the range.
struct LineRun {
    std::size_t begin;
    std::size_t end;
    float width;
};

float advanceOf(const BitmapFont& font, char32_t previous, char32_t character)
{
    const BitmapGlyph* glyph = font.glyph(character);
    return glyph ? glyph->xAdvance + font.kerning(previous, character) : 0.0f;
}

/// The pen advance over text[begin, end); characters the font lacks add nothing.
float measure(const BitmapFont& font, const std::u32string& text, std::size_t begin, std::size_t end)
{
    float width = 0;
    char32_t previous = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (font.glyph(text[i])) {
            width += advanceOf(font, previous, text[i]);
            previous = text[i];
        }
    }
    return width;
}

/// Splits at "\n" and, with a positive maxWidth, wraps greedily: at the last
/// space of the line, or before the character that overflows when the line
/// has no space (a long word, or Chinese text).
std::vector<LineRun> breakLines(const BitmapFont& font, const std::u32string& text, float maxWidth)
{
    // With 10-unit advances, no kerning and maxWidth 35, "ab cde" reaches 40 at 'c', so the line
    // [0, 2) of width 20 is closed and the next begins at 3; "cde" then measures 30 and becomes
    // the last line.
    std::vector<LineRun> lines;
    std::size_t begin = 0;
    std::size_t lastSpace = std::u32string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') {
            lines.push_back({begin, i, measure(font, text, begin, i)});
            begin = i + 1;
            lastSpace = std::u32string::npos;
            continue;
        }
        // A space does not trigger a wrap, so trailing spaces may hang past the limit. i > begin
        // keeps at least one character on a line; without it a character wider than maxWidth would
        // add an empty line before itself.
        if (maxWidth > 0 && text[i] != U' ' && i > begin && measure(font, text, begin, i + 1) > maxWidth) {
            const bool atSpace = lastSpace != std::u32string::npos;
            const std::size_t end = atSpace ? lastSpace : i;
            lines.push_back({begin, end, measure(font, text, begin, end)});
            begin = atSpace ? lastSpace + 1 : i;
            lastSpace = std::u32string::npos;
        }
        if (text[i] == U' ') {
            lastSpace = i;
        }
    }
    // The remainder after the last break. Text ending in "\n" therefore gets a final empty line,
    // while empty text gets no lines.
    if (!text.empty()) {
        lines.push_back({begin, text.size(), measure(font, text, begin, text.size())});
    }
    return lines;
}

float alignedStart(TextHAlignment alignment, float box, float width)
{
    switch (alignment) {
    case TextHAlignment::Center:
        return (box - width) / 2;
    case TextHAlignment::Right:
        return box - width;
    case TextHAlignment::Left:
        break;
    }
    return 0;
}

// The distance from the top of the box down to the text block. It is negative when the block is
// taller than the box: a block of 60 centred in 40 starts at -10.
float alignedTop(TextVAlignment alignment, float box, float height)
{
    switch (alignment) {
    case TextVAlignment::Center:
        return (box - height) / 2;
    case TextVAlignment::Bottom:
        return box - height;
    case TextVAlignment::Top:
        break;
    }
    return 0;
}

} // namespace

BitmapLabel::BitmapLabel(std::string_view text, std::string_view fontFile, Size dimensions, TextHAlignment hAlign,
                         TextVAlignment vAlign)
    : m_text(text), m_fontFile(fontFile), m_dimensions(dimensions), m_hAlign(hAlign), m_vAlign(vAlign)
{
}

BitmapLabel* BitmapLabel::create(std::string_view text, std::string_view fontFile)
{
    return create(text, fontFile, TextHAlignment::Left);
}

BitmapLabel* BitmapLabel::create(std::string_view text, std::string_view fontFile, TextHAlignment hAlign,
                                 float maxLineWidth)
{
    return create(text, fontFile, Size(maxLineWidth, 0), hAlign, TextVAlignment::Top);
}

BitmapLabel* BitmapLabel::create(std::string_view text, std::string_view fontFile, Size dimensions,
                                 TextHAlignment hAlign, TextVAlignment vAlign)
{
    return createWith<BitmapLabel>(text, fontFile, dimensions, hAlign, vAlign);
}

bool BitmapLabel::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A missing font is logged by the loader; the label stays empty but usable.
    m_font = BitmapFont::load(m_fontFile);
    layout();
    return true;
}

void BitmapLabel::setString(std::string_view text)
{
    if (text != m_text) {
        m_text = text;
        layout();
    }
}

void BitmapLabel::setAlignment(TextHAlignment hAlign)
{
    setAlignment(hAlign, m_vAlign);
}

void BitmapLabel::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign)
{
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    layout();
}

void BitmapLabel::setDimensions(float width, float height)
{
    // Negative sizes become 0, which layout reads as no limit on that axis.
    m_dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    layout();
}

void BitmapLabel::layout()
{
    m_glyphs.clear();
    m_lineCount = 0;
    if (!m_font) {
        setContentSize(m_dimensions);
        return;
    }
    const BitmapFont& font = *m_font;
    const std::u32string text = decodeUtf8(m_text);
    const std::vector<LineRun> lines = breakLines(font, text, m_dimensions.width);
    float widest = 0;
    for (const LineRun& line : lines) {
        widest = std::max(widest, line.width);
    }
    const float lineHeight = font.lineHeight();
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    const float width = m_dimensions.width > 0 ? m_dimensions.width : widest;
    const float height = m_dimensions.height > 0 ? m_dimensions.height : blockHeight;
    const float blockTop = alignedTop(m_vAlign, height, blockHeight);

    for (std::size_t row = 0; row < lines.size(); ++row) {
        const LineRun& line = lines[row];
        const float lineTop = blockTop + static_cast<float>(row) * lineHeight;
        float pen = alignedStart(m_hAlign, width, line.width);
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const BitmapGlyph* glyph = font.glyph(text[i]);
            if (!glyph) {
                continue;
            }
            // The pen moves as in measure: kerning before the glyph, xAdvance after it.
            pen += font.kerning(previous, text[i]);
            previous = text[i];
            const Size size = glyph->source.size;
            // Glyphs without an area, as a space often is, need no quad but still move the pen.
            if (size.width > 0 && size.height > 0) {
                // Lines are laid out downwards from the top, but node space counts up from the
                // bottom, so y is flipped: in a box 40 high, a glyph 12 high with top 5 gets y =
                // 40 - 5 - 12 = 23.
                const float top = lineTop + glyph->yOffset;
                m_glyphs.push_back({glyph->page, glyph->source,
                                    Rect(pen + glyph->xOffset, height - top - size.height, size.width, size.height)});
            }
            pen += glyph->xAdvance;
        }
    }
    m_lineCount = lines.size();
    setContentSize(Size(width, height));
}

void BitmapLabel::draw(const DrawContext& context)
{
    if (!m_font) {
        return;
    }
    const Color4B tint(context.color, context.opacity);
    for (const PlacedGlyph& glyph : m_glyphs) {
        context.renderer.drawTexture(TextureQuad{m_font->page(glyph.page), glyph.source, false, glyph.quad, tint},
                                     context.transform);
    }
}

} // namespace yb

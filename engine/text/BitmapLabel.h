#pragma once

#include "base/RefPtr.h"
#include "scene/Node.h"
#include "text/BitmapFont.h"
#include "text/TextAlignment.h"

#include <string>
#include <string_view>
#include <vector>

namespace yb {

/// A text label drawn with a bitmap font. UTF-8 text; "\n" breaks lines; with
/// a width set, lines wrap at spaces (or between characters when a word is
/// wider than the line). The content size is the laid-out text, or the
/// dimensions where they are set; the anchor is (0.5, 0.5). The displayed
/// colour multiplies the glyphs' own colours.
///
/// A missing or broken font logs its name and leaves the label empty; the
/// create functions still return a usable label.
class BitmapLabel : public Node {
public:
    /// Left-aligned, no width limit.
    [[nodiscard]] static BitmapLabel* create(std::string_view text, std::string_view fontFile);
    /// `maxLineWidth` 0 means no wrapping.
    [[nodiscard]] static BitmapLabel* create(std::string_view text, std::string_view fontFile, TextHAlignment hAlign,
                                             float maxLineWidth = 0);
    [[nodiscard]] static BitmapLabel* create(std::string_view text, std::string_view fontFile, Size dimensions,
                                             TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(std::string_view text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    /// A width above 0 wraps lines at it; a height above 0 fixes the box
    /// height (vertical alignment places the text in it).
    void setDimensions(float width, float height);
    [[nodiscard]] Size getDimensions() const { return m_dimensions; }
    void setMaxLineWidth(float width) { setDimensions(width, m_dimensions.height); }
    /// Non-owning; null when the font could not be loaded.
    [[nodiscard]] BitmapFont* getFont() const { return m_font.get(); }

    /// One glyph of the current layout, in the label's node space.
    struct PlacedGlyph {
        int page = 0;
        Rect source;
        Rect quad;
    };
    /// The current layout. Non-owning view; valid until the label changes.
    [[nodiscard]] const std::vector<PlacedGlyph>& glyphs() const { return m_glyphs; }
    [[nodiscard]] std::size_t lineCount() const { return m_lineCount; }

    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    BitmapLabel(std::string_view text, std::string_view fontFile, Size dimensions, TextHAlignment hAlign,
                TextVAlignment vAlign);
    bool init() override;

private:
    void layout();

    std::string m_text;
    std::string m_fontFile;
    RefPtr<BitmapFont> m_font;
    Size m_dimensions;
    TextHAlignment m_hAlign;
    TextVAlignment m_vAlign;
    std::vector<PlacedGlyph> m_glyphs;
    std::size_t m_lineCount = 0;
};

} // namespace yb

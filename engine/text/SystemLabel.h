#pragma once

#include "base/RefPtr.h"
#include "render/Texture.h"
#include "scene/Node.h"
#include "text/TextAlignment.h"

#include <string>
#include <string_view>

namespace yb {

class SystemFont;

/// A text label drawn with a system font (SDL2_ttf). UTF-8 text; with a
/// width set, lines wrap at it; with dimensions set, the content size is the
/// dimensions and the text is aligned (and clipped) inside them, otherwise
/// the content size is the rendered text's. The text is rendered white into
/// a texture whenever text, font, size or dimensions change, and the
/// displayed colour tints it. The anchor is (0.5, 0.5).
///
/// A font that cannot be opened logs its name and leaves the label empty.
class SystemLabel : public Node {
public:
    /// `fontSize` in design units (one unit is one pixel of the texture).
    [[nodiscard]] static SystemLabel* create(std::string_view text, std::string_view fontName, float fontSize,
                                             Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                             TextVAlignment vAlign = TextVAlignment::Top);

    void setString(std::string_view text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    void setFontName(std::string_view fontName);
    [[nodiscard]] const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    void setDimensions(Size dimensions);
    [[nodiscard]] Size getDimensions() const { return m_dimensions; }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, m_vAlign); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(m_hAlign, vAlign); }

    /// The rendered text; null for an empty text or a font that failed. Non-owning.
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }

    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    SystemLabel(std::string_view text, std::string_view fontName, float fontSize, Size dimensions,
                TextHAlignment hAlign, TextVAlignment vAlign);
    bool init() override;

private:
    void render();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize;
    Size m_dimensions;
    TextHAlignment m_hAlign;
    TextVAlignment m_vAlign;
    RefPtr<Texture> m_texture;
};

} // namespace yb

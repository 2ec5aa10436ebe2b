#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "render/Texture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace yb {

/// One character of a bitmap font, in the font's pixels (y down from the
/// top of the line).
struct BitmapGlyph {
    /// Where the glyph sits on its page (origin top-left).
    Rect source;
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

/// A bitmap font in the BMFont text format (.fnt: info, common, page, chars,
/// char and kerning lines) with its page pictures, which are looked for next
/// to the .fnt file.
///
/// Ownership: reference counted; labels hold a reference, and load() keeps
/// each font it opened until purgeCache().
class BitmapFont : public Ref {
public:
    /// The font of the package file `fntFile`, parsed on first use. Null (and
    /// one "bitmap font:" log line) when it is missing or broken. Non-owning:
    /// the cache holds it until purgeCache().
    [[nodiscard]] static BitmapFont* load(std::string_view fntFile);
    /// Parses .fnt text read from `fntFile` (its page pictures are looked for
    /// next to it). Null (and one log line) when the text lacks a usable
    /// common line, a page, or a page picture. Malformed glyphs and glyphs
    /// outside their page are dropped with one log line. Held by the frame's
    /// pool until retained.
    [[nodiscard]] static BitmapFont* parse(std::string_view text, std::string_view fntFile);
    static void purgeCache();

    /// Distance between baselines, in pixels.
    [[nodiscard]] float lineHeight() const { return m_lineHeight; }
    /// From the top of a line to its baseline.
    [[nodiscard]] float base() const { return m_base; }
    /// Null when the font lacks the character. Non-owning; lives with the font.
    [[nodiscard]] const BitmapGlyph* glyph(char32_t character) const;
    /// The advance adjustment between two characters (0 when none).
    [[nodiscard]] float kerning(char32_t first, char32_t second) const;
    /// Non-owning; null for an index with no page.
    [[nodiscard]] Texture* page(int index) const;
    [[nodiscard]] std::size_t glyphCount() const { return m_glyphs.size(); }

    /// Limits that keep a hostile file from making us allocate much.
    static constexpr int maxPages = 64;
    static constexpr std::size_t maxGlyphs = 65536;

private:
    BitmapFont() = default;
    [[nodiscard]] bool loadPages(const std::vector<std::string>& files, std::string_view fntFile);
    /// Drops glyphs whose page is missing or which do not lie inside it; returns how many.
    std::size_t dropGlyphsOutsidePages();

    float m_lineHeight = 0;
    float m_base = 0;
    std::vector<RefPtr<Texture>> m_pages;
    std::unordered_map<char32_t, BitmapGlyph> m_glyphs;
    std::unordered_map<std::uint64_t, float> m_kerning;
};

} // namespace yb

#pragma once

#include <memory>
#include <string>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace yb::assetgen {

/// An installed font found through fontconfig, open in FreeType and usable
/// by Cairo. Every caption and every bitmap font is made from it, so the
/// assets depend on the font file only, never on the machine's font settings.
class Typeface {
public:
    /// Finds the best match for a fontconfig pattern ("DejaVu Sans:bold");
    /// null (and one log line) when nothing loads.
    [[nodiscard]] static std::unique_ptr<Typeface> open(const std::string& pattern);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    /// Owned by this typeface; valid while it lives.
    cairo_font_face_t* cairoFace() const { return m_cairoFace; }
    /// The font file and face index, for tools that rasterise with FreeType
    /// themselves (Cairo keeps its own sizes on the shared face).
    const std::string& file() const { return m_file; }
    int faceIndex() const { return m_index; }
    std::string familyName() const;

private:
    Typeface() = default;

    FT_Face m_face = nullptr;
    cairo_font_face_t* m_cairoFace = nullptr;
    std::string m_file;
    int m_index = 0;
};

} // namespace yb::assetgen

#pragma once

#include "Palette.h"

#include <filesystem>
#include <string>

namespace yb::assetgen {

class Typeface;

/// What one bitmap font holds and how its glyphs look.
struct FontSpec {
    /// Path of the .fnt in the res tree; the page is the same name with ".png".
    std::string file;
    int pixelSize = 48;
    /// The characters to rasterise (one byte each, printable ASCII).
    std::string chars;
    Rgb fill = palette::kWhite;
    /// Outline width in pixels drawn around each glyph; 0 for none.
    int stroke = 0;
    Rgb outline = palette::kBlack;
};

/// Rasterises glyphs with FreeType and writes a BMFont text file (info,
/// common, page, chars and char lines) with its one PNG page.
class FontBaker {
public:
    /// typeface must outlive the baker.
    explicit FontBaker(const Typeface& typeface) : m_typeface(typeface) {}

    /// Writes font.file and its page under resDir; logs one line on failure.
    [[nodiscard]] bool bake(const FontSpec& font, const std::filesystem::path& resDir) const;

private:
    const Typeface& m_typeface;
};

} // namespace yb::assetgen

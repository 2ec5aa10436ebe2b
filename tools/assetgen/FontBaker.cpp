/*
 * Turns a list of characters into a bitmap font: one PNG page and the text file that describes it.
 * bake opens a FreeType session, has rasterise render each character with its outline, packs the
 * sizes, copies the pixels to the page and saves the image before the text. Glyphs, sizes and
 * places run in parallel, so index i means the same character in all three. Pixels are
 * premultiplied ARGB throughout, as cairo's ARGB32 surface expects.
 */
#include "FontBaker.h"

#include "AtlasPacker.h"
#include "ImageFile.h"
#include "Typeface.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include FT_GLYPH_H
#include FT_STROKER_H

namespace yb::assetgen {
namespace {

/// One rasterised character: premultiplied ARGB pixels and its metrics.
struct Glyph {
    unsigned char code = 0;
    int width = 0;
    int height = 0;
    // Pixels from the pen position to the left edge, negative when the image reaches back past the
    // pen; top counts from the baseline up to the first row.
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<uint32_t> pixels;
};

// Frees the stroker and the face before the library they came from. Handles not yet created stay
// null and are skipped, so setup may fail at any step. Pass it by reference, as a copy would free
// the handles twice.
struct FreeTypeSession {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    ~FreeTypeSession()
    {
        if (stroker)
            FT_Stroker_Done(stroker);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

struct GlyphRelease {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using GlyphPtr = std::unique_ptr<FT_GlyphRec, GlyphRelease>;

/// Renders a glyph image to a bitmap glyph; null on failure.
GlyphPtr toBitmap(FT_Glyph source)
{
    // With the last argument 0 FreeType leaves the source alone and puts a new glyph in the local
    // handle, so the caller still owns the source.
    FT_Glyph glyph = source;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 0) != 0)
        return nullptr;
    return GlyphPtr(glyph);
}

// Expects 0 to 1 and rounds to the nearest byte: 0.5 becomes 128.
uint8_t channel(double value)
{
    return uint8_t(value * 255.0 + 0.5);
}

/// Fill coverage over outline coverage, premultiplied.
uint32_t compose(double fill, double outline, const FontSpec& font)
{
    // A white fill of 0.5 over a black outline of 1 gives alpha 1 and colour 0.5, which is
    // 0xff808080.
    double alpha = fill + outline * (1 - fill);
    double r = font.fill.r * fill + font.outline.r * outline * (1 - fill);
    double g = font.fill.g * fill + font.outline.g * outline * (1 - fill);
    double b = font.fill.b * fill + font.outline.b * outline * (1 - fill);
    return uint32_t(channel(alpha)) << 24 | uint32_t(channel(r)) << 16 | uint32_t(channel(g)) << 8 | channel(b);
}

double coverage(const FT_Bitmap& bitmap, int x, int y)
{
    // Points outside the bitmap count as empty, which lets rasterise sample the smaller fill image
    // at the outline's coordinates.
    if (x < 0 || y < 0 || x >= int(bitmap.width) || y >= int(bitmap.rows))
        return 0;
    return bitmap.buffer[size_t(y) * size_t(bitmap.pitch) + size_t(x)] / 255.0;
}

bool rasterise(FreeTypeSession& ft, unsigned char code, const FontSpec& font, Glyph& out)
{
    if (FT_Load_Char(ft.face, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    out.code = code;
    // FreeType advances are in 1/64 pixel: 1000 rounds to 16, and the stroke width is added to
    // that.
    out.advance = int((ft.face->glyph->advance.x + 32) >> 6) + font.stroke;
    FT_Glyph raw = nullptr;
    // Copies the glyph out of the face's slot, which the next load overwrites.
    if (FT_Get_Glyph(ft.face->glyph, &raw) != 0)
        return false;
    GlyphPtr source(raw);
    GlyphPtr fill = toBitmap(raw);
    if (!fill)
        return false;
    const auto fillBitmap = reinterpret_cast<FT_BitmapGlyph>(fill.get());
    GlyphPtr outline;
    if (font.stroke > 0) {
        // The outer border is a filled, grown silhouette of the letter, so the fill has to be
        // composed over it.
        FT_Glyph stroked = raw;
        if (FT_Glyph_StrokeBorder(&stroked, ft.stroker, 0, 0) != 0)
            return false;
        GlyphPtr strokedSource(stroked);
        outline = toBitmap(stroked);
        if (!outline)
            return false;
    }
    const auto strokedBitmap = reinterpret_cast<FT_BitmapGlyph>(outline.get());
    const FT_BitmapGlyph outer = strokedBitmap ? strokedBitmap : fillBitmap;
    out.left = outer->left;
    out.top = outer->top;
    out.width = int(outer->bitmap.width);
    out.height = int(outer->bitmap.rows);
    out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
    // Position of the fill inside the outer image. With a fill at left 1, top 36 and an outline at
    // left -3, top 40 both offsets are 4; top counts upwards, hence the reversed subtraction.
    const int dx = fillBitmap->left - outer->left;
    const int dy = outer->top - fillBitmap->top;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            double f = coverage(fillBitmap->bitmap, x - dx, y - dy);
            double o = strokedBitmap ? coverage(strokedBitmap->bitmap, x, y) : 0;
            out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = compose(f, o, font);
        }
    return true;
}

int nextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value)
        result *= 2;
    return result;
}

} // namespace

bool FontBaker::bake(const FontSpec& font, const std::filesystem::path& resDir) const
{
    FreeTypeSession ft;
    // Each step needs handles made by the ones before, and || stops at the first failure.
    if (FT_Init_FreeType(&ft.library) != 0 ||
        FT_New_Face(ft.library, m_typeface.file().c_str(), m_typeface.faceIndex(), &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(font.pixelSize)) != 0 || FT_Stroker_New(ft.library, &ft.stroker) != 0) {
        std::fprintf(stderr, "assetgen: %s: cannot set up FreeType\n", font.file.c_str());
        return false;
    }
    // The radius is in 1/64 pixel and applies to each side of the contour: a stroke of 3 passes
    // 192.
    FT_Stroker_Set(ft.stroker, FT_Fixed(font.stroke * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    std::vector<Glyph> glyphs;
    std::vector<std::pair<int, int>> sizes;
    for (unsigned char code : font.chars) {
        Glyph glyph;
        if (!rasterise(ft, code, font, glyph)) {
            std::fprintf(stderr, "assetgen: %s: cannot rasterise character %d\n", font.file.c_str(), code);
            return false;
        }
        sizes.emplace_back(glyph.width, glyph.height);
        glyphs.push_back(std::move(glyph));
    }
    const int spacing = 2;
    AtlasPacker packer(512, spacing);
    std::vector<AtlasPacker::Placement> places;
    if (!packer.pack(sizes, places)) {
        std::fprintf(stderr, "assetgen: %s: glyphs do not fit a page\n", font.file.c_str());
        return false;
    }
    const int pageWidth = packer.pageWidth();
    const int pageHeight = nextPowerOfTwo(packer.usedHeight());
    SurfacePtr page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight));
    unsigned char* data = cairo_image_surface_get_data(page.get());
    const int stride = cairo_image_surface_get_stride(page.get());
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (int y = 0; y < glyphs[i].height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(places[i].y + y) * size_t(stride));
            for (int x = 0; x < glyphs[i].width; ++x)
                row[places[i].x + x] = glyphs[i].pixels[size_t(y) * size_t(glyphs[i].width) + size_t(x)];
        }
    // The pixels were written directly to memory, so cairo must be told before the page is saved.
    cairo_surface_mark_dirty(page.get());

    std::filesystem::path fnt = resDir / font.file;
    std::filesystem::path pageName = fnt.filename().replace_extension(".png");
    if (!writeImage(page.get(), fnt.parent_path() / pageName))
        return false;
    // Base and line height grow with the stroke to make room for it above and below. yoffset is
    // base - top: a base of 50 and a top of 38 put the glyph 12 pixels down.
    const int base = int(ft.face->size->metrics.ascender >> 6) + font.stroke;
    const int lineHeight = int(ft.face->size->metrics.height >> 6) + 2 * font.stroke;
    std::ofstream out(fnt, std::ios::binary);
    out << "info face=\"" << m_typeface.familyName() << "\" size=" << font.pixelSize
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << spacing
        << "," << spacing << " outline=" << font.stroke << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth << " scaleH=" << pageHeight
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    out << "page id=0 file=\"" << pageName.string() << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // A space has no pixels, so only its advance counts and its position is written as 0.
        bool empty = g.width == 0 || g.height == 0;
        out << "char id=" << int(g.code) << " x=" << (empty ? 0 : places[i].x) << " y=" << (empty ? 0 : places[i].y)
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.left
            << " yoffset=" << (empty ? 0 : base - g.top) << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    // Closing flushes the buffer, so the one check after it catches a failed open, write or flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", fnt.string().c_str());
        return false;
    }
    return true;
}

} // namespace yb::assetgen

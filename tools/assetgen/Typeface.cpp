/*
 * Turns a fontconfig pattern into a font face that Cairo can draw with. The pattern is resolved to
 * a file and face index, FreeType opens that face, and Cairo wraps it. Ownership follows the same
 * path: once the release callback is attached, the FreeType face lives as long as Cairo's last
 * reference, which may outlast the Typeface.
 */
#include "Typeface.h"

#include <cstdio>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

namespace yb::assetgen {
namespace {

std::string findFontFile(const std::string& pattern, int& index)
{
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return file;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (wanted) {
        // Both substitutions must come before FcFontMatch, which expects a completed pattern. It
        // returns the closest font, so the result may be another family than the one asked for.
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, wanted, &result);
        FcChar8* path = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // The path belongs to match, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(path);
            // The index picks a face within a collection file; without one, the caller's value
            // stays.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
        }
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(wanted);
    }
    FcConfigDestroy(config);
    return file;
}

/// One FreeType library for the process: Cairo's font caches may hold a face
/// past the Typeface that made it, so the library is never torn down.
FT_Library sharedLibrary()
{
    // Runs once, on first use. A failed start is remembered as null and not retried.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Cairo tells user data keys apart by address, so the contents don't matter.
const cairo_user_data_key_t kFaceKey{};

void releaseFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

std::unique_ptr<Typeface> Typeface::open(const std::string& pattern)
{
    int index = 0;
    std::string file = findFontFile(pattern, index);
    if (file.empty()) {
        std::fprintf(stderr, "assetgen: no font matches '%s'\n", pattern.c_str());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<Typeface> typeface(new Typeface());
    typeface->m_file = file;
    typeface->m_index = index;
    FT_Library library = sharedLibrary();
    if (!library || FT_New_Face(library, file.c_str(), index, &typeface->m_face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", file.c_str());
        return nullptr;
    }
    typeface->m_cairoFace = cairo_ft_font_face_create_for_ft_face(typeface->m_face, 0);
    // From here Cairo owns the FreeType face and releases it with its last reference.
    if (cairo_font_face_set_user_data(typeface->m_cairoFace, &kFaceKey, typeface->m_face, releaseFace) !=
        CAIRO_STATUS_SUCCESS) {
        FT_Done_Face(typeface->m_face);
        std::fprintf(stderr, "assetgen: cairo cannot use font %s\n", file.c_str());
        return nullptr;
    }
    if (cairo_font_face_status(typeface->m_cairoFace) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cairo cannot use font %s\n", file.c_str());
        return nullptr;
    }
    return typeface;
}

Typeface::~Typeface()
{
    // After a successful open, releaseFace frees m_face, so freeing it here as well would be a
    // double free. The second branch serves a face that never reached Cairo.
    if (m_cairoFace)
        cairo_font_face_destroy(m_cairoFace);
    else if (m_face)
        FT_Done_Face(m_face);
}

std::string Typeface::familyName() const
{
    // Family "DejaVu Sans" with style "Bold" gives "DejaVu Sans Bold", while style "Book" is left
    // out.
    std::string name = m_face && m_face->family_name ? m_face->family_name : "";
    if (m_face && m_face->style_name && std::string(m_face->style_name) != "Book")
        name += std::string(" ") + m_face->style_name;
    return name;
}

} // namespace yb::assetgen

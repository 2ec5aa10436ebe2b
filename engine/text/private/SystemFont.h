#pragma once

#include <optional>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace yb {

/// A system (outline) font at one pixel size, opened through SDL2_ttf.
///
/// Names go through fontconfig. A name no installed family answers to (the
/// game's "SimHei", say) falls back to an installed sans-serif font that
/// covers Chinese, so every label has glyphs for its text. A name ending in
/// .ttf / .otf / .ttc is taken as a package file instead.
class SystemFont {
public:
    /// Where a font lives: a file and the face index inside it.
    struct Face {
        std::string path;
        int index = 0;
    };

    /// The font for `name` at `pixelSize`, opened once. Null (and one "font:"
    /// log line) when nothing could be opened. Non-owning: fonts stay open
    /// for the life of the process.
    [[nodiscard]] static SystemFont* get(std::string_view name, int pixelSize);
    /// The face fontconfig offers for `name`, with the fallback above.
    [[nodiscard]] static std::optional<Face> resolve(std::string_view name);

    /// Takes ownership of the open `font`.
    SystemFont(_TTF_Font* font, Face face, int pixelSize) : m_font(font), m_face(std::move(face)), m_pixelSize(pixelSize) {}
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;
    ~SystemFont();

    /// Owned by this font.
    [[nodiscard]] _TTF_Font* ttf() const { return m_font; }
    [[nodiscard]] const Face& face() const { return m_face; }
    [[nodiscard]] int pixelSize() const { return m_pixelSize; }

private:
    _TTF_Font* m_font;
    Face m_face;
    int m_pixelSize;
};

} // namespace yb

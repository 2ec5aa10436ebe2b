/*
 * Reads a text font description line by line into metrics, glyphs and kerning pairs, then loads
 * the page pictures it names. Loading resolves the file name, tries a process-wide cache keyed by
 * the resolved path, and parses only on a miss. Parsing splits each line into a tag and fields,
 * and checks glyph rectangles last, because page sizes are known only once the pictures are
 * loaded. The lookups afterwards only read the finished tables.
 */
#include "text/BitmapFont.h"

#include "base/Log.h"
#include "files/FileLookup.h"
#include "render/PackagePath.h"
#include "render/TextureCache.h"

#include <charconv>
#include <optional>

namespace yb {
namespace {

/// One line of a .fnt file: a tag and its key=value fields.
class FntLine {
public:
    // Splits the line without copying: the tag and fields are views into the caller's text, so
    // this object must not outlive it. A line with a tag alone leaves the position at npos and
    // skips the field loop.
    explicit FntLine(std::string_view line)
    {
        std::size_t pos = skipBlanks(line, 0);
        const std::size_t tagEnd = line.find_first_of(" \t", pos);
        m_tag = line.substr(pos, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - pos);
        pos = tagEnd;
        while (pos != std::string_view::npos && (pos = skipBlanks(line, pos)) < line.size()) {
            pos = readField(line, pos);
        }
    }

    [[nodiscard]] std::string_view tag() const { return m_tag; }

    // A key that occurs twice yields its first value, as the fields are searched in line order.
    [[nodiscard]] std::optional<std::string_view> text(std::string_view key) const
    {
        for (const auto& [name, value] : m_fields) {
            if (name == key) {
                return value;
            }
        }
        return std::nullopt;
    }

    // The whole value must be consumed: "-3" gives -3, while "12px", "+3" and an empty value give
    // nothing.
    [[nodiscard]] std::optional<int> number(std::string_view key) const
    {
        const auto value = text(key);
        int result = 0;
        if (!value || value->empty() ||
            std::from_chars(value->data(), value->data() + value->size(), result).ptr != value->data() + value->size()) {
            return std::nullopt;
        }
        return result;
    }

    [[nodiscard]] int number(std::string_view key, int fallback) const { return number(key).value_or(fallback); }

private:
    static std::size_t skipBlanks(std::string_view line, std::size_t pos)
    {
        const std::size_t next = line.find_first_not_of(" \t", pos);
        return next == std::string_view::npos ? line.size() : next;
    }

    /// Reads key=value or key="quoted value" at `pos`; returns where it ended.
    std::size_t readField(std::string_view line, std::size_t pos)
    {
        const std::size_t equals = line.find('=', pos);
        const std::size_t blank = line.find_first_of(" \t", pos);
        // A word with no '=' before the next blank is skipped rather than taken as a key. With no
        // blank left either, npos is returned and ends the caller's loop.
        if (equals == std::string_view::npos || equals > blank) {
            return blank;
        }
        const std::string_view key = line.substr(pos, equals - pos);
        std::size_t valueStart = equals + 1;
        std::size_t valueEnd;
        std::size_t next;
        if (valueStart < line.size() && line[valueStart] == '"') {
            ++valueStart;
            // Quotes let a value hold blanks: file="my font.png" yields my font.png. Without a
            // closing quote the value runs to the end of the line, and skipBlanks() copes with a
            // position one past it.
            valueEnd = line.find('"', valueStart);
            valueEnd = valueEnd == std::string_view::npos ? line.size() : valueEnd;
            next = valueEnd + 1;
        } else {
            valueEnd = line.find_first_of(" \t", valueStart);
            valueEnd = valueEnd == std::string_view::npos ? line.size() : valueEnd;
            next = valueEnd;
        }
        m_fields.emplace_back(key, line.substr(valueStart, valueEnd - valueStart));
        return next;
    }

    std::string_view m_tag;
    std::vector<std::pair<std::string_view, std::string_view>> m_fields;
};

// A glyph needs an id within the Unicode range and a rectangle of non-negative size. The remaining
// fields are optional; a missing xadvance falls back to the width, so a glyph 12 wide advances by
// 12.
std::optional<std::pair<char32_t, BitmapGlyph>> readGlyph(const FntLine& line)
{
    const auto id = line.number("id");
    const auto x = line.number("x");
    const auto y = line.number("y");
    const auto width = line.number("width");
    const auto height = line.number("height");
    if (!id || *id < 0 || *id > 0x10ffff || !x || !y || !width || !height || *width < 0 || *height < 0) {
        return std::nullopt;
    }
    BitmapGlyph glyph;
    glyph.source = Rect(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*width),
                        static_cast<float>(*height));
    glyph.xOffset = static_cast<float>(line.number("xoffset", 0));
    glyph.yOffset = static_cast<float>(line.number("yoffset", 0));
    glyph.xAdvance = static_cast<float>(line.number("xadvance", *width));
    glyph.page = line.number("page", 0);
    return std::pair(static_cast<char32_t>(*id), glyph);
}

// The first character fills the high 32 bits, so order matters: 65 then 86 gives 279172874326, and
// 86 then 65 a different key.
std::uint64_t kerningKey(char32_t first, char32_t second)
{
    return (std::uint64_t{first} << 32) | second;
}

std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache()
{
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

void logFont(std::string_view fntFile, const char* problem)
{
    // The precision argument is needed because a string_view need not end in a null character.
    logTagged("bitmap font", "%.*s: %s", static_cast<int>(fntFile.size()), fntFile.data(), problem);
}

} // namespace

BitmapFont* BitmapFont::load(std::string_view fntFile)
{
    const auto path = FileLookup::instance().fullPath(fntFile);
    if (!path) {
        return nullptr;
    }
    // Keying by resolved path lets two names for one file share a font.
    if (const auto found = fontCache().find(*path); found != fontCache().end()) {
        return found->second.get();
    }
    const auto bytes = FileLookup::instance().readBytes(*path);
    if (!bytes) {
        return nullptr;
    }
    BitmapFont* font = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), fntFile);
    if (font) {
        // Only successful fonts are cached, so a failed one is read and parsed again on the next
        // call.
        fontCache().emplace(*path, font);
    }
    return font;
}

void BitmapFont::purgeCache()
{
    // Fonts still referenced elsewhere survive this; a later load() of the same file builds a
    // separate object.
    fontCache().clear();
}

BitmapFont* BitmapFont::parse(std::string_view text, std::string_view fntFile)
{
    // A font refused half-way is freed with the pool, like any unused object.
    auto* font = new BitmapFont;
    font->autorelease();
    std::vector<std::string> pageFiles;
    std::size_t dropped = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Files with CRLF line ends would otherwise leave a carriage return in the last value,
        // making a number there unreadable.
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        const FntLine line(raw);
        // Tags are matched whole, so "info" and "chars" lines match no branch and are ignored.
        if (line.tag() == "common") {
            font->m_lineHeight = static_cast<float>(line.number("lineHeight", 0));
            font->m_base = static_cast<float>(line.number("base", 0));
        } else if (line.tag() == "page") {
            const int id = line.number("id", -1);
            const auto file = line.text("file");
            if (id < 0 || id >= maxPages || !file) {
                logFont(fntFile, "a page line lacks a usable id or file");
                return nullptr;
            }
            // Page lines may come in any order: id 2 arriving first makes three slots, and lines
            // for 0 and 1 fill theirs later.
            pageFiles.resize(std::max(pageFiles.size(), static_cast<std::size_t>(id) + 1));
            pageFiles[static_cast<std::size_t>(id)] = std::string(*file);
        } else if (line.tag() == "char") {
            const auto glyph = readGlyph(line);
            if (glyph && font->m_glyphs.size() < maxGlyphs) {
                // A repeated id replaces the earlier glyph. Once the table is full, further char
                // lines are counted as dropped, even for an id it already holds.
                font->m_glyphs.insert_or_assign(glyph->first, glyph->second);
            } else {
                ++dropped;
            }
        } else if (line.tag() == "kerning") {
            const auto first = line.number("first");
            const auto second = line.number("second");
            if (first && second && *first >= 0 && *second >= 0 && font->m_kerning.size() < maxGlyphs) {
                font->m_kerning[kerningKey(static_cast<char32_t>(*first), static_cast<char32_t>(*second))] =
                    static_cast<float>(line.number("amount", 0));
            }
        }
    }
    // This catches both a missing common line and one whose height is zero or negative.
    if (font->m_lineHeight <= 0) {
        logFont(fntFile, "no common line with a line height");
        return nullptr;
    }
    if (!font->loadPages(pageFiles, fntFile)) {
        return nullptr;
    }
    dropped += font->dropGlyphsOutsidePages();
    if (dropped > 0) {
        logTagged("bitmap font", "%.*s: %zu malformed glyphs or glyphs outside their page dropped",
                  static_cast<int>(fntFile.size()), fntFile.data(), dropped);
    }
    return font;
}

// Pictures are appended in id order, so a page id from the file is directly an index into m_pages.
// One failing page refuses the whole font.
bool BitmapFont::loadPages(const std::vector<std::string>& files, std::string_view fntFile)
{
    if (files.empty()) {
        logFont(fntFile, "no page");
        return false;
    }
    for (const std::string& file : files) {
        const auto pageFile = siblingPackageFile(fntFile, file);
        if (!pageFile) {
            logFont(fntFile, "a page is missing or names an unusable file");
            return false;
        }
        Texture* page = TextureCache::instance().addImage(*pageFile);
        if (!page) {
            logFont(fntFile, "a page picture cannot be loaded");
            return false;
        }
        m_pages.emplace_back(page);
    }
    return true;
}

// Touching the edge is allowed: on a page 256 wide, a glyph 10 wide at x 246 ends at 256 and
// stays, while at x 250 it ends at 260 and goes.
std::size_t BitmapFont::dropGlyphsOutsidePages()
{
    return std::erase_if(m_glyphs, [this](const auto& entry) {
        const BitmapGlyph& glyph = entry.second;
        const Texture* texture = page(glyph.page);
        return !texture || glyph.source.minX() < 0 || glyph.source.minY() < 0 ||
               glyph.source.maxX() > static_cast<float>(texture->pixelsWide()) ||
               glyph.source.maxY() > static_cast<float>(texture->pixelsHigh());
    });
}

const BitmapGlyph* BitmapFont::glyph(char32_t character) const
{
    const auto found = m_glyphs.find(character);
    return found != m_glyphs.end() ? &found->second : nullptr;
}

float BitmapFont::kerning(char32_t first, char32_t second) const
{
    if (m_kerning.empty()) {
        return 0;
    }
    const auto found = m_kerning.find(kerningKey(first, second));
    return found != m_kerning.end() ? found->second : 0.0f;
}

Texture* BitmapFont::page(int index) const
{
    // Page numbers come unchecked from the glyph lines, and a negative one must be rejected before
    // the cast turns it into a huge index.
    return index >= 0 && static_cast<std::size_t>(index) < m_pages.size() ? m_pages[static_cast<std::size_t>(index)].get()
                                                                          : nullptr;
}

} // namespace yb

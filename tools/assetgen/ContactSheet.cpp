/*
 * Builds one large overview picture of the generated assets, read back from the resource folder.
 * The manifest is walked once to turn entries into tiles, with a loader for each kind: whole
 * images, atlas pages, cut-out frames, sample text and waveforms. The tiles are then drawn into a
 * fixed grid whose height follows from their number. A picture that cannot be loaded leaves a null
 * surface, which becomes a visible marker in its cell and does not stop the run. Atlas data is
 * kept between entries so that frames can be cut from a page loaded earlier.
 */
#include "ContactSheet.h"

#include "BmFontFile.h"
#include "Canvas.h"
#include "ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <pugixml.hpp>

namespace yb::assetgen {
namespace {

// The cell and thumbnail sizes belong together: 280 px plus 10 px on either side fills the width
// of 300, and the 60 px below the thumbnail hold the two caption lines.
constexpr int kColumns = 8;
constexpr int kCellWidth = 300;
constexpr int kCellHeight = 350;
constexpr int kThumb = 280;

/// One thing to show: a picture (may be null when it failed) and its caption.
struct Tile {
    SurfacePtr picture;
    std::string name;
    std::string detail;
    bool darkBackground = false;
};

SurfacePtr crop(cairo_surface_t* page, int x, int y, int w, int h)
{
    SurfacePtr piece(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(piece.get());
    // Shifting the page by (-x, -y) puts the wanted corner at the origin, and the small surface
    // cuts off the rest. The SOURCE operator copies colour and alpha as they are instead of
    // blending.
    cairo_set_source_surface(cr, page, -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return piece;
}

/// Frame rectangles of a plist: name → {x, y, w, h}.
std::map<std::string, std::vector<int>> readFrames(const std::filesystem::path& plist, std::string& page)
{
    std::map<std::string, std::vector<int>> frames;
    pugi::xml_document doc;
    // A file that cannot be parsed gives an empty map and leaves page unchanged.
    if (!doc.load_file(plist.c_str()))
        return frames;
    pugi::xml_node top = doc.child("plist").child("dict");
    for (pugi::xml_node key = top.child("key"); key; key = key.next_sibling("key")) {
        // In a plist dictionary a key and its value are neighbouring elements, not parent and
        // child, so the value is found by stepping to the next sibling. The inner loops rely on
        // the same layout.
        pugi::xml_node value = key.next_sibling();
        if (std::string(key.text().get()) == "metadata") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key"))
                if (std::string(k.text().get()) == "textureFileName")
                    page = k.next_sibling().text().get();
        } else if (std::string(key.text().get()) == "frames") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key")) {
                pugi::xml_node dict = k.next_sibling("dict");
                for (pugi::xml_node f = dict.child("key"); f; f = f.next_sibling("key"))
                    if (std::string(f.text().get()) == "frame") {
                        int x = 0, y = 0, w = 0, h = 0;
                        // A text such as {{2,4},{60,32}} becomes x 2, y 4, w 60, h 32. Numbers
                        // that do not match the pattern stay 0.
                        std::sscanf(f.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
                        frames[k.text().get()] = {x, y, w, h};
                    }
            }
        }
    }
    return frames;
}

/// A sample line set with a bitmap font exactly as a label would place it.
SurfacePtr setLine(const std::filesystem::path& fnt, const std::string& text)
{
    std::optional<BmFontFile> font = BmFontFile::read(fnt);
    if (!font)
        return nullptr;
    SurfacePtr page = loadImage(fnt.parent_path() / font->pageFile);
    if (!page)
        return nullptr;
    // The 8 px are a 4 px border at both ends, matching the pen's start at 4 and the 4 px added to
    // the vertical position below.
    int width = 8;
    // The count test comes first because operator[] would insert an empty glyph for an unknown
    // character. Reading bytes as unsigned keeps those above 127 from becoming negative ids.
    for (unsigned char c : text)
        width += font->chars.count(c) ? font->chars[c].xadvance : 0;
    SurfacePtr line(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, font->lineHeight + 8));
    cairo_t* cr = cairo_create(line.get());
    double pen = 4;
    for (unsigned char c : text) {
        auto it = font->chars.find(c);
        if (it == font->chars.end())
            continue;
        const BmFontFile::Char& g = it->second;
        // The whole page is shifted so that this glyph's corner lands at the pen plus its offsets,
        // and the rectangle then lets only that glyph through. With the pen at 4, xoffset 1 and
        // g.x 100, the page starts at -95 and its column 100 appears at 5.
        cairo_set_source_surface(cr, page.get(), pen + g.xoffset - g.x, 4 + g.yoffset - g.y);
        cairo_rectangle(cr, pen + g.xoffset, 4 + g.yoffset, g.width, g.height);
        cairo_fill(cr);
        pen += g.xadvance;
    }
    cairo_destroy(cr);
    return line;
}

/// The waveform of a WAV file (whatever its name ends in), 16-bit samples.
SurfacePtr waveform(const std::filesystem::path& file, std::string& detail)
{
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The samples are read directly as 16-bit values below, so another sample format is refused
    // here.
    if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &length) || format.format != AUDIO_S16LSB)
        return nullptr;
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    size_t count = length / 2;
    int peak = 0;
    // Widening to int before taking the absolute value matters for -32768, whose positive
    // counterpart does not fit in 16 bits.
    for (size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    char text[96];
    // The lower limit of 1 avoids the logarithm of zero: silence is shown as about -90.3 dBFS, and
    // a peak of 32768 as 0.0.
    std::snprintf(text, sizeof text, "%d Hz, %.3f s, peak %.1f dBFS", format.freq, double(count) / format.freq,
                  20 * std::log10(std::max(1, peak) / 32768.0));
    detail = text;
    SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kThumb, 160));
    cairo_t* cr = cairo_create(picture.get());
    cairo_set_source_rgb(cr, 0.12, 0.14, 0.17);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.4, 0.85, 0.5);
    for (int x = 0; x < kThumb; ++x) {
        // A column covers an equal share of the samples: with 28000 of them, column 0 takes 0 to
        // 99. Short sounds with fewer samples than columns still get one sample per column, so
        // samples repeat.
        size_t from = count * size_t(x) / kThumb;
        size_t to = std::max(from + 1, count * size_t(x + 1) / kThumb);
        // Starting both at 0 makes the bar touch the centre line even when the samples in the
        // column share one sign.
        int low = 0, high = 0;
        for (size_t i = from; i < to && i < count; ++i) {
            low = std::min(low, int(samples[i]));
            high = std::max(high, int(samples[i]));
        }
        // Dividing by 410 maps full scale to just under 80 px, half the picture's height. Bars are
        // at least 1 px high, so silence shows as a line.
        cairo_rectangle(cr, x, 80 - high / 410.0, 1, std::max(1.0, (high - low) / 410.0));
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    SDL_FreeWAV(buffer);
    return picture;
}

std::string sizeText(int w, int h)
{
    return std::to_string(w) + " x " + std::to_string(h);
}

void drawTile(const Canvas& sheet, const Tile& tile, double left, double top)
{
    cairo_t* cr = sheet.cr();
    for (int y = 0; y < kThumb; y += 20)
        for (int x = 0; x < kThumb; x += 20) {
            // The squares are 20 px wide and alternate by the parity of column plus row. The
            // pattern makes transparent areas of the picture visible.
            bool dark = ((x + y) / 20) % 2;
            double shade = tile.darkBackground ? (dark ? 0.10 : 0.14) : (dark ? 0.55 : 0.68);
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, left + 10 + x, top + 10 + y, 20, 20);
            cairo_fill(cr);
        }
    if (tile.picture) {
        double w = cairo_image_surface_get_width(tile.picture.get());
        double h = cairo_image_surface_get_height(tile.picture.get());
        // Small pictures are enlarged at most twice and large ones shrunk to fit. A 560 x 140
        // picture gets the scale 0.5, becomes 280 x 70 and is moved down 105 px to sit in the
        // middle.
        double scale = std::min({2.0, kThumb / w, kThumb / h});
        // The transform must be undone before the captions, which are placed in sheet coordinates.
        cairo_save(cr);
        cairo_translate(cr, left + 10 + (kThumb - w * scale) / 2, top + 10 + (kThumb - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, tile.picture.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        sheet.centredText("MISSING", left + kCellWidth / 2.0, top + 150, 40, palette::kRed);
    }
    double nameSize = sheet.fittedSize(tile.name, 17, kCellWidth - 12);
    sheet.centredText(tile.name, left + kCellWidth / 2.0, top + 306, nameSize, palette::kWhite);
    sheet.centredText(tile.detail, left + kCellWidth / 2.0, top + 330, sheet.fittedSize(tile.detail, 14, kCellWidth - 12),
                      palette::kGrey.mixed(palette::kWhite, 0.4));
}

} // namespace

ContactSheet::ContactSheet(const Manifest& manifest, const Typeface& typeface, std::filesystem::path resDir)
    : m_manifest(manifest), m_typeface(typeface), m_resDir(std::move(resDir))
{
}

bool ContactSheet::render(const std::filesystem::path& out) const
{
    static const std::map<std::string, std::string> kSamples = {
        {"fonts/zibbo_zh.fnt", "BEST: 1,234 x12 +3"},
        {"fonts/white.fnt", "1,234 x5 +2"},
        {"fonts/goldblocknumber.fnt", "0123456789"},
    };
    std::vector<Tile> tiles;
    std::map<std::string, std::map<std::string, std::vector<int>>> atlasFrames;
    std::map<std::string, SurfacePtr> pages;
    // Order matters here: a frame looks up data stored when its atlas was met, so the atlas has to
    // come first in the manifest. Otherwise the lookups find nothing and the frame is shown as
    // missing.
    for (const ManifestEntry& entry : m_manifest.entries()) {
        Tile tile;
        tile.name = entry.name;
        switch (entry.kind) {
        case EntryKind::Picture:
            tile.picture = loadImage(m_resDir / entry.name);
            tile.detail = sizeText(entry.width, entry.height);
            break;
        case EntryKind::Atlas: {
            std::string pageName;
            atlasFrames[entry.name] = readFrames(m_resDir / entry.name, pageName);
            // The page is loaded twice because the copy kept here serves later frames, while the
            // tile needs a surface of its own.
            pages[entry.name] = loadImage((m_resDir / entry.name).parent_path() / pageName);
            tile.picture = loadImage((m_resDir / entry.name).parent_path() / pageName);
            tile.detail = "page " + pageName;
            break;
        }
        case EntryKind::Frame: {
            auto& frames = atlasFrames[entry.atlas];
            auto it = frames.find(entry.name);
            // Both the frame's rectangle and a loaded page are needed; without either, the picture
            // stays null.
            if (it != frames.end() && pages[entry.atlas])
                tile.picture = crop(pages[entry.atlas].get(), it->second[0], it->second[1], it->second[2], it->second[3]);
            tile.detail = sizeText(entry.width, entry.height) + " in " + std::filesystem::path(entry.atlas).filename().string();
            break;
        }
        case EntryKind::Font: {
            auto sample = kSamples.find(entry.name);
            // Fonts without an entry in kSamples get a general sample. Characters a font lacks are
            // skipped by setLine.
            tile.picture = setLine(m_resDir / entry.name, sample != kSamples.end() ? sample->second : "Sample 123");
            tile.detail = "bitmap font, sample line";
            tile.darkBackground = true;
            break;
        }
        case EntryKind::Sound:
            tile.picture = waveform(m_resDir / entry.name, tile.detail);
            break;
        case EntryKind::Data:
            // This continues the outer loop, so data entries get no tile and take no place in the
            // grid.
            continue;
        }
        tiles.push_back(std::move(tile));
    }
    // The division rounds up so that a partly filled last row is kept: 17 tiles give (17 + 7) / 8
    // = 3 rows.
    const int rows = int((tiles.size() + kColumns - 1) / kColumns);
    Canvas sheet(kColumns * kCellWidth, rows * kCellHeight, m_typeface);
    sheet.colour(palette::kBackdrop);
    cairo_paint(sheet.cr());
    // Integer division gives the row and the remainder the column: tile 10 goes to column 2, row
    // 1, at (600, 350).
    for (size_t i = 0; i < tiles.size(); ++i)
        drawTile(sheet, tiles[i], double(i % kColumns) * kCellWidth, double(i / kColumns) * kCellHeight);
    std::printf("contact sheet: %zu assets on %d rows\n", tiles.size(), rows);
    // Only the result of writing the image is returned, so a sheet that contains missing tiles can
    // still count as a success.
    return writeImage(sheet.surface(), out);
}

} // namespace yb::assetgen

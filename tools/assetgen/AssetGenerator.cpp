/*
 * Turns manifest entries into files, one at a time and in manifest order, stopping at the first
 * failure. Pictures and atlas frames share one painting path, which looks up a painter, runs it
 * and then checks its arguments and the canvas. Frames are skipped in the main loop because their
 * atlas paints them, after a page size has been chosen from their sizes alone. Output paths go
 * through prepare, so that folders exist before anything is written.
 */
#include "AssetGenerator.h"

#include "AtlasPacker.h"
#include "AtlasWriter.h"
#include "Canvas.h"
#include "FontBaker.h"
#include "ImageFile.h"
#include "SoundSynth.h"
#include "WavFile.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace yb::assetgen {
namespace {

/// Pages stay within the texture size every GPU takes.
constexpr int kMaxPageSide = 4096;
constexpr int kFrameSpacing = 4;

// Gives false back so that callers can report and leave in a single return statement.
bool fail(const ManifestEntry& entry, const char* what)
{
    std::fprintf(stderr, "assetgen: manifest line %d (%s): %s\n", entry.line, entry.name.c_str(), what);
    return false;
}

/// A misspelt argument would silently fall back to its default: refuse it.
bool checkArgsRead(const ManifestEntry& entry)
{
    std::vector<std::string> unread = entry.args.unreadKeys();
    return unread.empty() || fail(entry, ("unknown argument '" + unread.front() + "'").c_str());
}

std::string charsetOf(const std::string& chars)
{
    if (chars != "ascii")
        return chars;
    // Expands to the 95 printable characters, from space (32) to tilde (126); 127 is a control
    // character and stays out.
    std::string all;
    for (char c = 32; c < 127; ++c)
        all += c;
    return all;
}

} // namespace

AssetGenerator::AssetGenerator(const Manifest& manifest, const Typeface& typeface, std::filesystem::path sourceDir,
                               std::filesystem::path outDir)
    : m_manifest(manifest), m_typeface(typeface), m_sourceDir(std::move(sourceDir)), m_outDir(std::move(outDir))
{
}

bool AssetGenerator::run() const
{
    for (const ManifestEntry& entry : m_manifest.entries()) {
        bool ok = true;
        switch (entry.kind) {
        case EntryKind::Picture: ok = writePicture(entry); break;
        case EntryKind::Atlas: ok = writeAtlas(entry); break;
        case EntryKind::Frame: break; // drawn with their atlas
        case EntryKind::Font: ok = writeFont(entry); break;
        case EntryKind::Sound: ok = writeSound(entry); break;
        case EntryKind::Data: ok = copyData(entry); break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool AssetGenerator::paint(const ManifestEntry& entry, const Canvas& canvas) const
{
    const Painter* painter = m_painters.find(entry.painter);
    if (!painter)
        return fail(entry, ("unknown painter '" + entry.painter + "'").c_str());
    // The painter has to run before the argument check, because its reads are what mark arguments
    // as known. Checking first would report every argument as unknown.
    if (!(*painter)(canvas, entry.args))
        return fail(entry, "the painter refused its arguments");
    if (!checkArgsRead(entry))
        return false;
    // Drawing errors stay with the canvas and are asked for once at the end, so painters need not
    // test each step.
    if (!canvas.ok())
        return fail(entry, "drawing failed");
    return true;
}

std::filesystem::path AssetGenerator::prepare(const std::string& name) const
{
    std::filesystem::path target = m_outDir / name;
    std::error_code ignored;
    // The error_code form does not throw, and folders that already exist are no error.
    std::filesystem::create_directories(target.parent_path(), ignored);
    return target;
}

bool AssetGenerator::writePicture(const ManifestEntry& entry) const
{
    Canvas canvas(entry.width, entry.height, m_typeface);
    // The && keeps a picture whose painting failed from being written at all.
    return paint(entry, canvas) && writeImage(canvas.surface(), prepare(entry.name));
}

bool AssetGenerator::writeAtlas(const ManifestEntry& atlas) const
{
    std::vector<const ManifestEntry*> frames = m_manifest.framesOf(atlas.name);
    if (frames.empty())
        return fail(atlas, "atlas without frames");
    std::vector<std::pair<int, int>> sizes;
    for (const ManifestEntry* frame : frames)
        sizes.emplace_back(frame->width, frame->height);
    // The narrowest page is not always the smallest: try widths and keep
    // the least area.
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<AtlasPacker::Placement> places;
    // Tries 57 widths, from 512 to 4096 in steps of 64. Each try uses a fresh packer and its own
    // list, so a failed width leaves the best result so far untouched.
    for (int width = 512; width <= kMaxPageSide; width += 64) {
        AtlasPacker packer(width, kFrameSpacing);
        std::vector<AtlasPacker::Placement> tried;
        if (!packer.pack(sizes, tried))
            continue;
        // Rounds up to a multiple of 16: a used height of 700 becomes 715 / 16 = 44, times 16 =
        // 704.
        int height = (packer.usedHeight() + 15) / 16 * 16;
        // A width of 0 marks that nothing has been kept yet. The strict comparison means that
        // among equal areas the narrower page, tried first, wins.
        if (height <= kMaxPageSide && (pageWidth == 0 || width * height < pageWidth * pageHeight)) {
            pageWidth = width;
            pageHeight = height;
            // The places hold for this width alone, so they are kept together with it.
            places = std::move(tried);
        }
    }
    if (pageWidth == 0)
        return fail(atlas, "the frames do not fit a 4096 x 4096 page");
    Canvas page(pageWidth, pageHeight, m_typeface);
    std::vector<AtlasFrame> placed;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Each frame gets a canvas of its own, so its painter works from (0, 0) and cannot draw
        // over neighbouring frames.
        Canvas canvas(frames[i]->width, frames[i]->height, m_typeface);
        if (!paint(*frames[i], canvas))
            return false;
        // Shifts the frame so that its top left corner lands on its place. The packer returns
        // places in input order, so index i means the same frame in both lists.
        cairo_set_source_surface(page.cr(), canvas.surface(), places[i].x, places[i].y);
        // SOURCE copies colour and alpha as they are instead of blending them with the page; the
        // rectangle limits the copy to this frame.
        cairo_set_operator(page.cr(), CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(page.cr(), places[i].x, places[i].y, frames[i]->width, frames[i]->height);
        cairo_fill(page.cr());
        placed.push_back({frames[i]->name, places[i].x, places[i].y, frames[i]->width, frames[i]->height});
    }
    std::filesystem::path pagePath = prepare(atlas.atlas);
    std::filesystem::path plistPath = prepare(atlas.name);
    // The plist names its page relative to itself, as sprite-sheet loaders expect.
    std::string pageName = pagePath.lexically_relative(plistPath.parent_path()).generic_string();
    // The plist is written only after its page, so a failed page write does not produce a new
    // plist.
    return writeImage(page.surface(), pagePath) &&
           writeAtlasPlist(plistPath, pageName, pageWidth, pageHeight, placed);
}

bool AssetGenerator::writeFont(const ManifestEntry& entry) const
{
    FontSpec font;
    font.file = entry.name;
    font.pixelSize = entry.args.integer("size", 48);
    font.chars = charsetOf(entry.args.text("chars", "ascii"));
    font.fill = palette::named(entry.args.text("fill"), palette::kWhite);
    font.stroke = entry.args.integer("stroke", 0);
    font.outline = palette::named(entry.args.text("outline"), palette::kBlack);
    // Must follow the last args read above; an argument read after this point would be refused as
    // unknown.
    if (!checkArgsRead(entry))
        return false;
    // Called for the folders it makes. The baker receives the output root and takes the file name
    // from the spec.
    prepare(entry.name);
    return FontBaker(m_typeface).bake(font, m_outDir);
}

bool AssetGenerator::writeSound(const ManifestEntry& entry) const
{
    std::optional<std::vector<int16_t>> samples = SoundSynth::render(entry.painter);
    // An empty optional means that the recipe name is not known.
    if (!samples)
        return fail(entry, ("unknown sound recipe '" + entry.painter + "'").c_str());
    return writeWav(prepare(entry.name), *samples, SoundSynth::kSampleRate);
}

bool AssetGenerator::copyData(const ManifestEntry& entry) const
{
    std::error_code error;
    // Overwriting lets the generator run again over an existing tree. Failures arrive in `error`
    // rather than as exceptions, so they can be reported with the manifest line.
    std::filesystem::copy_file(m_sourceDir / entry.name, prepare(entry.name),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return fail(entry, error.message().c_str());
    return true;
}

} // namespace yb::assetgen

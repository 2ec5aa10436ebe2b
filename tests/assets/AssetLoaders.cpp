#include "AssetLoaders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <pugixml.hpp>

namespace yb::test {
namespace {

struct SurfaceRelease {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceRelease>;

/// The value node that follows a <key> in a plist dict.
std::map<std::string, pugi::xml_node> dictMembers(pugi::xml_node dict)
{
    std::map<std::string, pugi::xml_node> members;
    // Keys and values alternate as siblings in a plist dict, so the value is the node right after
    // its key. A repeated key keeps its last value.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        members[key.text().get()] = key.next_sibling();
    return members;
}

std::map<std::string, std::string> lineFields(const std::string& line)
{
    // The line page id=0 file="a b.png" yields id as 0 and file as a b.png: the first word is the
    // tag and is dropped, and words without an equals sign are skipped.
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    words >> word;
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = word.substr(eq + 1);
        if (!value.empty() && value.front() == '"') {
            std::string more;
            // A quoted value may contain spaces, so words are joined until one ends in a quote.
            // The size test keeps a lone opening quote from passing as its own closing one.
            while ((value.size() < 2 || value.back() != '"') && words >> more)
                value += " " + more;
            value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
        }
        fields[word.substr(0, eq)] = value;
    }
    return fields;
}

int field(const std::map<std::string, std::string>& fields, const char* key)
{
    // A missing field gives -1, which tells it apart from a real 0.
    auto it = fields.find(key);
    return it == fields.end() ? -1 : std::atoi(it->second.c_str());
}

} // namespace

std::optional<PictureInfo> decodePicture(const std::filesystem::path& file)
{
    SurfacePtr surface(IMG_Load(file.c_str()));
    if (!surface)
        return std::nullopt;
    return PictureInfo{surface->w, surface->h};
}

std::optional<std::vector<uint32_t>> decodeRgba(const std::filesystem::path& file, PictureInfo& info)
{
    SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded)
        return std::nullopt;
    // Whatever the file's format, each pixel becomes one 32-bit value with alpha in the top byte,
    // then red, green and blue: opaque red is 0xFFFF0000. A failure up to here leaves info
    // untouched.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!rgba)
        return std::nullopt;
    info = {rgba->w, rgba->h};
    std::vector<uint32_t> pixels(size_t(rgba->w) * size_t(rgba->h));
    // Rows are copied one at a time because a surface's pitch may exceed width * 4, while the
    // vector has no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(rgba->w)], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    return pixels;
}

std::optional<std::pair<int, int>> parsePair(const std::string& text)
{
    int a = 0, b = 0;
    char close = 0;
    // Reading the brace as a third item makes it mandatory: {12,34} gives 3 items, but {12,34
    // gives 2 and is refused.
    if (std::sscanf(text.c_str(), "{%d,%d%c", &a, &b, &close) != 3 || close != '}')
        return std::nullopt;
    return std::pair{a, b};
}

std::optional<AtlasInfo> readAtlas(const std::filesystem::path& plist)
{
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str()))
        return std::nullopt;
    auto top = dictMembers(doc.child("plist").child("dict"));
    if (!top.count("frames") || !top.count("metadata"))
        return std::nullopt;
    AtlasInfo atlas;
    auto metadata = dictMembers(top["metadata"]);
    atlas.textureFileName = metadata["textureFileName"].text().get();
    atlas.size = metadata["size"].text().get();
    pugi::xml_node frames = top["frames"];
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        auto members = dictMembers(key.next_sibling("dict"));
        AtlasFrameInfo frame;
        AtlasRect& r = frame.frame;
        // {{2,4},{162,80}} fills x 2, y 4, width 162 and height 80. One frame without four
        // numbers, or without this member, fails the whole atlas.
        if (std::sscanf(members["frame"].text().get(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.width, &r.height) != 4)
            return std::nullopt;
        frame.offset = members["offset"].text().get();
        // A plist boolean is an element name, not text. A missing member has an empty name and so
        // counts as rotated.
        frame.rotated = std::string(members["rotated"].name()) != "false";
        frame.sourceSize = members["sourceSize"].text().get();
        atlas.frames[key.text().get()] = frame;
    }
    return atlas;
}

std::optional<FontInfo> readBitmapFont(const std::filesystem::path& fnt)
{
    std::optional<std::string> text = readText(fnt);
    if (!text)
        return std::nullopt;
    FontInfo font;
    bool info = false, common = false, chars = false;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        auto fields = lineFields(line);
        // Comparing the whole first word keeps the chars line apart from the char lines. Unlisted
        // tags are passed over.
        std::string tag = line.substr(0, line.find(' '));
        if (tag == "info") {
            info = true;
        } else if (tag == "common") {
            common = true;
            font.lineHeight = field(fields, "lineHeight");
            font.base = field(fields, "base");
            font.scaleW = field(fields, "scaleW");
            font.scaleH = field(fields, "scaleH");
            font.pages = field(fields, "pages");
        } else if (tag == "page") {
            font.pageFile = fields["file"];
        } else if (tag == "chars") {
            chars = true;
        } else if (tag == "char") {
            font.chars[field(fields, "id")] = {field(fields, "x"), field(fields, "y"), field(fields, "width"),
                                               field(fields, "height"), field(fields, "xadvance")};
        }
    }
    if (!info || !common || !chars || font.pageFile.empty())
        return std::nullopt;
    return font;
}

std::optional<PcmInfo> readPcm(const std::filesystem::path& file)
{
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &length))
        return std::nullopt;
    PcmInfo pcm;
    pcm.frequency = format.freq;
    pcm.channels = format.channels;
    pcm.signed16 = format.format == AUDIO_S16LSB;
    // Other sample formats leave samples empty but still report frequency and channels. length is
    // in bytes, hence the halving.
    if (pcm.signed16)
        pcm.samples.assign(reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer) + length / 2);
    SDL_FreeWAV(buffer);
    return pcm;
}

bool mixerLoads(const std::filesystem::path& file)
{
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk)
        return false;
    bool hasAudio = chunk->alen > 0;
    Mix_FreeChunk(chunk);
    return hasAudio;
}

std::optional<std::map<std::string, std::string>> readPlistDict(const std::filesystem::path& plist)
{
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str()))
        return std::nullopt;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict)
        return std::nullopt;
    std::map<std::string, std::string> values;
    // An element without text, such as a true or false tag, becomes an empty string.
    for (auto& [key, node] : dictMembers(dict))
        values[key] = node.text().get();
    return values;
}

std::optional<std::string> readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string; nullopt is kept for one that cannot be opened.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace yb::test

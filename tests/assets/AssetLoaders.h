#pragma once

// Readers for the asset formats, built straight on the libraries (SDL2_image,
// SDL2_mixer, pugixml, rapidjson). They stand in for the engine's loaders
// and keep the same questions, so a test can switch to those loaders later.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace yb::test {

struct PictureInfo {
    int width = 0;
    int height = 0;
};

/// Decodes a picture with SDL2_image; nullopt when it does not decode.
std::optional<PictureInfo> decodePicture(const std::filesystem::path& file);

/// Straight-alpha RGBA pixels of a decoded picture, row by row.
std::optional<std::vector<uint32_t>> decodeRgba(const std::filesystem::path& file, PictureInfo& info);

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasFrameInfo {
    AtlasRect frame;
    std::string offset;
    bool rotated = true;
    std::string sourceSize;
};

struct AtlasInfo {
    std::string textureFileName;
    std::string size;
    std::map<std::string, AtlasFrameInfo> frames;
};

/// Reads a sprite-sheet plist (frames and metadata dicts).
std::optional<AtlasInfo> readAtlas(const std::filesystem::path& plist);

/// "{a,b}" into two integers.
std::optional<std::pair<int, int>> parsePair(const std::string& text);

struct FontChar {
    int x = 0, y = 0, width = 0, height = 0, xadvance = 0;
};

struct FontInfo {
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    int pages = 0;
    std::string pageFile;
    std::map<int, FontChar> chars;
};

/// Reads a BMFont text file; nullopt when info, common, page or chars is missing.
std::optional<FontInfo> readBitmapFont(const std::filesystem::path& fnt);

struct PcmInfo {
    int frequency = 0;
    int channels = 0;
    bool signed16 = false;
    std::vector<int16_t> samples;
};

/// Reads a RIFF/WAVE file with SDL (whatever its name ends in).
std::optional<PcmInfo> readPcm(const std::filesystem::path& file);

/// Loads a sound the way the game plays it, through SDL2_mixer (which
/// recognises the format by content). Needs the audio opened first.
bool mixerLoads(const std::filesystem::path& file);

/// The members of a particle plist's top dict, as text.
std::optional<std::map<std::string, std::string>> readPlistDict(const std::filesystem::path& plist);

std::optional<std::string> readText(const std::filesystem::path& file);

} // namespace yb::test

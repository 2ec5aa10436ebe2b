#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace yb::assetgen {

/// The parts of a BMFont text file the contact sheet needs to set a line.
struct BmFontFile {
    struct Char {
        int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    };
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    std::string pageFile;
    std::map<int, Char> chars;

    /// Null (and a log line) when the file cannot be read or lacks its common or page line.
    [[nodiscard]] static std::optional<BmFontFile> read(const std::filesystem::path& file);
};

} // namespace yb::assetgen

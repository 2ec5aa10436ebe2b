#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace yb::assetgen {

/// One frame's place on its page, in pixels.
struct AtlasFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Writes a sprite-sheet plist (format 2: "frames" and "metadata" dicts) as
/// sprite-sheet tools make it. pageFile is the page's name beside the plist.
[[nodiscard]] bool writeAtlasPlist(const std::filesystem::path& plist, const std::string& pageFile, int pageWidth,
                                   int pageHeight, const std::vector<AtlasFrame>& frames);

} // namespace yb::assetgen

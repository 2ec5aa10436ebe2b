/*
 * Converts colour text to Rgb, trying the palette's names before hex digits.
 */
#include "Palette.h"

#include <cstdlib>
#include <map>

namespace yb::assetgen {

Rgb Rgb::hex(const std::string& text)
{
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return {};
    // The check above keeps out signs and prefixes that strtol would accept. "ffd418" gives 255,
    // 212, 24.
    long value = std::strtol(text.c_str(), nullptr, 16);
    return bytes(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

namespace palette {

Rgb named(const std::string& name, Rgb fallback)
{
    static const std::map<std::string, Rgb> kNames = {
        {"backdrop", kBackdrop}, {"board", kBoard}, {"blue", kBlueGrey}, {"deepblue", kDeepBlue},
        {"gold", kGold},         {"brown", kBrown}, {"green", kGreen},   {"red", kRed},
        {"cyan", kCyan},         {"magenta", kMagenta}, {"white", kWhite}, {"paper", kPaper},
        {"grey", kGrey},         {"black", kBlack},
    };
    if (name.empty())
        return fallback;
    auto it = kNames.find(name);
    // An unknown name is read as hex, so a misspelt one gives black, not the fallback.
    return it != kNames.end() ? it->second : Rgb::hex(name);
}

} // namespace palette
} // namespace yb::assetgen

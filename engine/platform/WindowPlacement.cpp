#include "platform/WindowPlacement.h"

#include "base/Log.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace yb {
namespace {

/// Larger than any screen: a bigger value is a damaged file.
constexpr int largestSide = 16384;

bool readNumber(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<WindowPlacement> WindowPlacement::parse(std::string_view text)
{
    std::map<std::string, int, std::less<>> values;
    std::istringstream lines { std::string(text) };
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const std::size_t space = line.find(' ');
        int value = 0;
        if (space == std::string::npos || !readNumber(std::string_view(line).substr(space + 1), value)) {
            return std::nullopt;
        }
        values[line.substr(0, space)] = value;
    }
    const auto get = [&](std::string_view name) { return values.contains(name) ? values.find(name)->second : 0; };
    WindowPlacement placement { get("x"), get("y"), get("width"), get("height"), get("fullscreen") != 0,
        get("display") };
    if (placement.width < 1 || placement.height < 1 || placement.width > largestSide || placement.height > largestSide
        || std::abs(placement.x) > largestSide || std::abs(placement.y) > largestSide) {
        return std::nullopt;
    }
    return placement;
}

std::string WindowPlacement::format() const
{
    std::ostringstream text;
    text << "x " << x << "\ny " << y << "\nwidth " << width << "\nheight " << height << "\nfullscreen "
         << (fullscreen ? 1 : 0) << "\ndisplay " << display << '\n';
    return text.str();
}

std::optional<WindowPlacement> WindowPlacement::read(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<WindowPlacement> placement = parse(text.str());
    if (!placement) {
        logTagged("platform", "window placement in %s not used: not a placement", file.c_str());
    }
    return placement;
}

bool WindowPlacement::write(const std::filesystem::path& file) const
{
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << format();
        if (!out.flush()) {
            logTagged("platform", "window placement not kept: cannot write %s", temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        logTagged("platform", "window placement not kept: %s", error.message().c_str());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

WindowPlacement WindowPlacement::fittedTo(const std::vector<Rect>& displays) const
{
    if (displays.empty()) {
        return *this;
    }
    WindowPlacement fitted = *this;
    if (display < 0 || display >= static_cast<int>(displays.size())) {
        fitted.display = 0;
    }
    const Rect& area = displays[static_cast<std::size_t>(fitted.display)];
    fitted.width = std::min(width, static_cast<int>(area.size.width));
    fitted.height = std::min(height, static_cast<int>(area.size.height));
    const bool topOnScreen = area.contains(Vec2(static_cast<float>(x), static_cast<float>(y)))
        && area.contains(Vec2(static_cast<float>(x + fitted.width), static_cast<float>(y)));
    if (fitted.display != display || !topOnScreen) {
        fitted.x = static_cast<int>(area.minX() + (area.size.width - static_cast<float>(fitted.width)) / 2);
        fitted.y = static_cast<int>(area.minY() + (area.size.height - static_cast<float>(fitted.height)) / 2);
    }
    return fitted;
}

} // namespace yb

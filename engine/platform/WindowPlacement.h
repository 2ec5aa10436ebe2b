#pragma once

#include "base/Geometry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

/// Where the window was and how large, so that the next run opens it the
/// same way: kept as a small text file beside the settings (not in the
/// game's store), one `name value` line each.
struct WindowPlacement {
    /// Screen coordinates of the window's top-left corner and its size, in
    /// window units; the windowed size even while fullscreen.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    /// The display it was on, by SDL's index.
    int display = 0;

    /// The placement the text says; nothing when a line is malformed or the
    /// size is missing or out of range.
    [[nodiscard]] static std::optional<WindowPlacement> parse(std::string_view text);
    [[nodiscard]] std::string format() const;

    /// The file's placement; nothing (and a log line unless it is missing) otherwise.
    [[nodiscard]] static std::optional<WindowPlacement> read(const std::filesystem::path& file);
    /// Replaces the file whole (a new file renamed over it); false and a log line when it cannot.
    [[nodiscard]] bool write(const std::filesystem::path& file) const;

    /// The placement moved onto the screens there are now (`displays`: each
    /// display's usable area, by index): kept where its top edge lies on its
    /// display, else centred on that display (the first, when it is gone),
    /// and never larger than it.
    [[nodiscard]] WindowPlacement fittedTo(const std::vector<Rect>& displays) const;

    bool operator==(const WindowPlacement&) const = default;
};

} // namespace yb

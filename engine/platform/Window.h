#pragma once

#include "platform/PlatformView.h"
#include "platform/WindowPlacement.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace yb {

/// How the desktop window opens.
struct WindowOptions {
    /// Window size in window units (screen pixels on a normal-density screen).
    int width = 540;
    int height = 960;
    std::string title = "Yarrowbit";
    /// The package picture (found through FileLookup) the window shows as
    /// its icon; empty: the window system's own.
    std::string icon;
    /// Gamepad mappings to add to the built-in ones (may name no file).
    std::filesystem::path gamepadMappings;
    /// Where the last run left the window: its place, its display, its
    /// fullscreen state and (unless `width` and `height` are to win) its size.
    std::optional<WindowPlacement> placement;
};

/// Opens the desktop window: resizable, portrait by default, keeping the
/// fixed-height fit as it changes size; the mouse is the one touch, Escape
/// and Backspace the back key, F11 toggles fullscreen, gamepads play too.
/// Null (and one log line) when there is no display. Caller owns the result.
/// The window system behind it stays inside the platform module.
[[nodiscard]] std::unique_ptr<PlatformView> openWindow(const WindowOptions& options);

/// Where `view` is now, for the next run to open it there, when it is a
/// window from openWindow(); nothing for any other view.
[[nodiscard]] std::optional<WindowPlacement> windowPlacement(const PlatformView& view);

} // namespace yb

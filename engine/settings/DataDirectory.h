#pragma once

#include <filesystem>

namespace yb {

/// Where the desktop build keeps its data: $XDG_DATA_HOME/yarrowbit, or
/// ~/.local/share/yarrowbit when that is unset or not absolute. Empty (and
/// logged) when neither that nor a home directory is known.
[[nodiscard]] std::filesystem::path defaultDataDirectory();

} // namespace yb

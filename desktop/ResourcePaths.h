#pragma once

#include <filesystem>
#include <vector>

namespace yb {

class FileLookup;

/// Where the runner finds the package files (pictures, fonts, sounds).
class ResourcePaths {
public:
    /// The directories to search, most preferred first: `environment` (the
    /// YB_RES_DIR variable) when set, "res" beside the executable, then the
    /// build tree's res. Only directories that exist, each once.
    [[nodiscard]] static std::vector<std::filesystem::path> candidates(
        const char* environment, const std::filesystem::path& executableDir, const std::filesystem::path& buildResDir);
    /// Adds this process's candidates to `lookup`, in front of any paths it
    /// has; logs them, or that there are none.
    static void install(FileLookup& lookup);
};

} // namespace yb

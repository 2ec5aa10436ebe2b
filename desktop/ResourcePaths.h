#pragma once

#include <filesystem>
#include <vector>

namespace yb {

class FileLookup;

/// Where the runner finds the package files (pictures, fonts, sounds).
class ResourcePaths {
public:
    /// The directories to search, most preferred first, only those that
    /// exist, each once: `environment` (the YB_RES_DIR variable) when set,
    /// then the package's own beside the executable: "res" in its directory
    /// (an unpacked copy) and `installedData` relative to it (an installed
    /// game's share directory); the build tree's res only when none of
    /// those exists, so that an installed game never reads a build tree.
    [[nodiscard]] static std::vector<std::filesystem::path> candidates(const char* environment,
        const std::filesystem::path& executableDir, const std::filesystem::path& installedData,
        const std::filesystem::path& buildResDir);
    /// Adds this process's candidates to `lookup`, in front of any paths it
    /// has; logs them, or that there are none.
    static void install(FileLookup& lookup);
};

} // namespace yb

#include "ResourcePaths.h"

#include "base/Log.h"
#include "files/FileLookup.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace yb {
namespace {

// Reads Linux's /proc link to the running binary; on an error the empty path makes candidates()
// leave out the "res" entry.
std::filesystem::path executableDirectory()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

/// Appends `dir` to `found` when it is an existing directory not listed yet.
void addExisting(const std::filesystem::path& dir, std::vector<std::filesystem::path>& found)
{
    std::error_code error;
    if (dir.empty() || !std::filesystem::is_directory(dir, error)) {
        return;
    }
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(dir, error);
    if (!error && std::find(found.begin(), found.end(), canonical) == found.end()) {
        found.push_back(canonical);
    }
}

} // namespace

std::vector<std::filesystem::path> ResourcePaths::candidates(const char* environment,
    const std::filesystem::path& executableDir, const std::filesystem::path& installedData,
    const std::filesystem::path& buildResDir)
{
    std::vector<std::filesystem::path> found;
    if (environment != nullptr && *environment != '\0') {
        addExisting(environment, found);
    }
    if (!executableDir.empty()) {
        addExisting(executableDir / "res", found);
        if (!installedData.empty()) {
            addExisting(executableDir / installedData, found);
        }
    }
    if (found.empty()) {
        addExisting(buildResDir, found);
    }
    return found;
}

void ResourcePaths::install(FileLookup& lookup)
{
    const std::vector<std::filesystem::path> dirs
        = candidates(std::getenv("YB_RES_DIR"), executableDirectory(), YB_INSTALLED_DATA_DIR, YB_BUILD_RES_DIR);
    if (dirs.empty()) {
        logTagged("runner", "no resource directory found; set YB_RES_DIR to the generated res directory");
    }
    // Prepended last to first, so that the first candidate leads.
    for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
        lookup.prependSearchPath(dir->string());
    }
    for (const std::filesystem::path& dir : dirs) {
        logTagged("runner", "resources: %s", dir.c_str());
    }
}

} // namespace yb

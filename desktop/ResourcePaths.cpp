/*
 * Builds the list of resource directories and puts it at the front of the file lookup. The
 * candidates come in order of preference, and missing or repeated ones are dropped before the
 * lookup sees them.
 */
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

} // namespace

std::vector<std::filesystem::path> ResourcePaths::candidates(
    const char* environment, const std::filesystem::path& executableDir, const std::filesystem::path& buildResDir)
{
    std::vector<std::filesystem::path> wanted;
    if (environment != nullptr && *environment != '\0') {
        wanted.emplace_back(environment);
    }
    if (!executableDir.empty()) {
        wanted.push_back(executableDir / "res");
    }
    if (!buildResDir.empty()) {
        wanted.push_back(buildResDir);
    }
    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& dir : wanted) {
        std::error_code error;
        if (!std::filesystem::is_directory(dir, error)) {
            continue;
        }
        // Resolving links and dots makes two spellings of one directory compare equal. The first
        // one found keeps its place, so a YB_RES_DIR that names the build tree's res gives one
        // entry, at the front.
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(dir, error);
        if (!error && std::find(found.begin(), found.end(), canonical) == found.end()) {
            found.push_back(canonical);
        }
    }
    return found;
}

void ResourcePaths::install(FileLookup& lookup)
{
    const std::vector<std::filesystem::path> dirs
        = candidates(std::getenv("YB_RES_DIR"), executableDirectory(), YB_BUILD_RES_DIR);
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

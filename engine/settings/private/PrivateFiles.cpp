#include "PrivateFiles.h"

#include "base/Log.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yb {
namespace fs = std::filesystem;

namespace {

constexpr mode_t directoryMode = 0700;
constexpr mode_t fileMode = 0600;
constexpr std::array<const char*, 3> companionSuffixes = { "-wal", "-shm", "-journal" };

fs::path withSuffix(const fs::path& path, const char* suffix)
{
    fs::path result = path;
    result += suffix;
    return result;
}

bool isPresent(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::string utcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

bool anyPresent(const fs::path& path)
{
    if (isPresent(path)) {
        return true;
    }
    for (const char* suffix : companionSuffixes) {
        if (isPresent(withSuffix(path, suffix))) {
            return true;
        }
    }
    return false;
}

fs::path freeDamagedName(const fs::path& file)
{
    const std::string base = file.filename().string() + ".damaged-" + utcStamp();
    fs::path candidate = file.parent_path() / base;
    for (int copy = 2; anyPresent(candidate); ++copy) {
        candidate = file.parent_path() / (base + "-" + std::to_string(copy));
    }
    return candidate;
}

bool renameLogged(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        logTagged("settings", "cannot move %s aside: %s", from.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

bool PrivateFiles::ensureDirectory(const fs::path& directory)
{
    fs::path target = directory.lexically_normal();
    if (!target.has_filename()) {
        target = target.parent_path();
    }
    std::error_code error;
    if (fs::is_directory(target, error)) {
        return true;
    }
    if (isPresent(target)) {
        logTagged("settings", "%s is not a directory", target.c_str());
        return false;
    }
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            logTagged("settings", "cannot create %s: %s", target.parent_path().c_str(), error.message().c_str());
            return false;
        }
    }
    if (::mkdir(target.c_str(), directoryMode) != 0) {
        const int failure = errno;
        if (failure == EEXIST && fs::is_directory(target, error)) {
            return true; // made by someone else meanwhile
        }
        logTagged("settings", "cannot create %s: %s", target.c_str(), std::strerror(failure));
        return false;
    }
    // The umask may have taken bits the owner needs.
    ::chmod(target.c_str(), directoryMode);
    return true;
}

bool PrivateFiles::ensureFile(const fs::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, fileMode);
    if (descriptor < 0) {
        logTagged("settings", "cannot open %s: %s", file.c_str(), std::strerror(errno));
        return false;
    }
    struct stat status { };
    const bool narrowed = ::fstat(descriptor, &status) == 0
        && ((status.st_mode & 07777) == fileMode || ::fchmod(descriptor, fileMode) == 0);
    const int narrowError = errno;
    ::close(descriptor);
    if (!narrowed) {
        logTagged("settings", "cannot make %s private: %s", file.c_str(), std::strerror(narrowError));
    }
    return true;
}

std::optional<fs::path> PrivateFiles::moveAside(const fs::path& file)
{
    const fs::path target = freeDamagedName(file);
    if (!renameLogged(file, target)) {
        return std::nullopt;
    }
    // A journal left beside a fresh database would be replayed into it.
    for (const char* suffix : companionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (isPresent(companion) && !renameLogged(companion, withSuffix(target, suffix))) {
            return std::nullopt;
        }
    }
    return target;
}

} // namespace yb

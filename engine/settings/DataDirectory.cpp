/*
 * Works out the data path from the environment, falling back to the user database for the home
 * directory. It only builds the path and creates nothing on disk. An empty path means "not known"
 * throughout, so each step tests for it before going on.
 */
#include "settings/DataDirectory.h"

#include "base/Log.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace yb {
namespace fs = std::filesystem;

namespace {

constexpr const char* applicationFolder = "yarrowbit";

// Only absolute values count: the XDG rules say to ignore relative ones.
fs::path absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value && fs::path(value).is_absolute()) {
        return value;
    }
    return {};
}

fs::path homeDirectory()
{
    if (fs::path home = absoluteFromEnvironment("HOME"); !home.empty()) {
        return home;
    }
    // Reached when HOME is unset or relative. The record belongs to the C library, and the
    // returned path is a copy of its text.
    const passwd* account = ::getpwuid(::getuid());
    if (account && account->pw_dir && fs::path(account->pw_dir).is_absolute()) {
        return account->pw_dir;
    }
    return {};
}

} // namespace

fs::path defaultDataDirectory()
{
    if (const fs::path dataHome = absoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.empty()) {
        return dataHome / applicationFolder;
    }
    if (const fs::path home = homeDirectory(); !home.empty()) {
        return home / ".local" / "share" / applicationFolder;
    }
    logTagged("settings", "no home directory known for the data directory");
    return {};
}

} // namespace yb

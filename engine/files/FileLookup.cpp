#include "files/FileLookup.h"

#include "base/EngineSlot.h"

#include "base/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace yb {
namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path)
{
    std::error_code error;
    // The error_code overload reports a missing or inaccessible path as false instead of throwing.
    return fs::is_regular_file(path, error);
}

} // namespace

FileLookup& FileLookup::instance()
{
    if (FileLookup* running = EngineSlot<FileLookup>::get()) {
        return *running;
    }
    static FileLookup standalone;
    return standalone;
}

void FileLookup::addSearchPath(std::string path)
{
    m_searchPaths.push_back(std::move(path));
}

void FileLookup::prependSearchPath(std::string path)
{
    m_searchPaths.insert(m_searchPaths.begin(), std::move(path));
}

std::optional<std::string> FileLookup::find(std::string_view name) const
{
    if (name.empty()) {
        return std::nullopt;
    }
    const fs::path asGiven(name);
    if (asGiven.is_absolute()) {
        return isRegularFile(asGiven) ? std::optional(asGiven.string()) : std::nullopt;
    }
    // The first hit wins, so a file under an earlier root hides one of the same name under a later
    // root.
    for (const std::string& root : m_searchPaths) {
        const fs::path candidate = fs::path(root) / asGiven;
        if (isRegularFile(candidate)) {
            return candidate.string();
        }
    }
    if (isRegularFile(asGiven)) {
        return asGiven.string();
    }
    return std::nullopt;
}

std::optional<std::string> FileLookup::fullPath(std::string_view name) const
{
    auto path = find(name);
    if (!path) {
        // A string_view need not end in a zero, so the length is passed along.
        logTagged("files", "not found: %.*s", static_cast<int>(name.size()), name.data());
    }
    return path;
}

bool FileLookup::exists(std::string_view name) const
{
    return find(name).has_value();
}

std::optional<std::vector<std::uint8_t>> FileLookup::readBytes(std::string_view name) const
{
    const auto path = fullPath(name);
    if (!path) {
        return std::nullopt;
    }
    std::error_code error;
    const auto size = fs::file_size(*path, error);
    // Checked before the buffer is allocated; on error the size is not meaningful.
    if (error || size > maxFileSize) {
        logTagged("files", "cannot read: %s", path->c_str());
        return std::nullopt;
    }
    std::ifstream stream(*path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, say because the file shrank after it was measured, counts as a
    // failure.
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        logTagged("files", "cannot read: %s", path->c_str());
        return std::nullopt;
    }
    return bytes;
}

std::string FileLookup::readText(std::string_view name) const
{
    const auto bytes = readBytes(name);
    // Missing and empty files both give an empty string here; readBytes tells them apart.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

} // namespace yb

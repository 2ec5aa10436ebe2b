#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

/// Finds package files by relative name along an ordered list of search
/// paths. A name that is absolute, or that resolves relative to the working
/// directory when no search path holds it, is used as it stands.
class FileLookup {
public:
    /// The running engine's lookup, which the engine and the game use;
    /// outside an engine, a standalone one.
    static FileLookup& instance();

    /// Adds a search path after the existing ones.
    void addSearchPath(std::string path);
    /// Adds a search path before the existing ones.
    void prependSearchPath(std::string path);
    [[nodiscard]] const std::vector<std::string>& searchPaths() const { return m_searchPaths; }
    void clearSearchPaths() { m_searchPaths.clear(); }

    /// The path of the first match, or nothing (and one log line) when no
    /// search path holds the file.
    [[nodiscard]] std::optional<std::string> fullPath(std::string_view name) const;
    [[nodiscard]] bool exists(std::string_view name) const;

    /// The file's bytes; nothing (and one log line) when it is missing or unreadable.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name) const;
    /// The file's text; an empty text (and one log line) when it is missing or unreadable.
    [[nodiscard]] std::string readText(std::string_view name) const;

    /// Files above this size are refused rather than read into memory.
    static constexpr std::uintmax_t maxFileSize = 64u * 1024 * 1024;

private:
    [[nodiscard]] std::optional<std::string> find(std::string_view name) const;

    std::vector<std::string> m_searchPaths;
};

} // namespace yb

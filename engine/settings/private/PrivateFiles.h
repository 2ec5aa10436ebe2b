#pragma once

#include <filesystem>
#include <optional>

namespace yb {

/// File-system chores of the settings store. Each failure logs one line.
class PrivateFiles {
public:
    /// Makes sure the directory exists; one it creates gets mode 0700
    /// (missing parents get the usual mode). An existing one is left as it is.
    [[nodiscard]] static bool ensureDirectory(const std::filesystem::path& directory);

    /// Creates the file empty with mode 0600 if missing, and narrows an
    /// existing one to 0600, so that SQLite (which gives its journal files the
    /// database's mode) never makes a file others can read.
    [[nodiscard]] static bool ensureFile(const std::filesystem::path& file);

    /// Renames the file, with its SQLite companions (-wal, -shm, -journal), to
    /// "<name>.damaged-<UTC time>" beside it, never over an earlier one.
    /// Returns the new name, or nothing when it could not be moved.
    [[nodiscard]] static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);
};

} // namespace yb

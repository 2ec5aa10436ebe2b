#pragma once

#include <filesystem>

namespace yb::test {

/// A fresh directory of its own under the system's temporary directory,
/// removed with everything in it when the object goes.
class TempDir {
public:
    /// A failure to make it fails the running test and leaves path() empty.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace yb::test

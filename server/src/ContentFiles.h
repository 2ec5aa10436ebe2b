#pragma once

#include "Answers.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace rankd {

/// The content server's pictures: files under one directory, served by
/// their path. Only plain names are looked up (letters, digits, ".", "-",
/// "_"; no escapes, no "." or ".." or hidden names), only pictures, only
/// regular files whose real place is inside the directory, so no request
/// reaches a file outside it, whatever links the directory holds.
class ContentFiles {
public:
    /// Pictures over this size are not served.
    static constexpr std::uintmax_t maxFileBytes = 8 * 1024 * 1024;

    /// `directory` must exist; see isValid().
    explicit ContentFiles(const std::filesystem::path& directory);

    [[nodiscard]] bool isValid() const { return !m_root.empty(); }
    /// The picture at `path` ("/vantu/..."), with its type and a day of
    /// caching; nothing when there is none that may be served.
    [[nodiscard]] std::optional<Reply> find(std::string_view path) const;

private:
    /// The canonical directory; empty when it could not be opened.
    std::filesystem::path m_root;
};

} // namespace rankd

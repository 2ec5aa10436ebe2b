#pragma once

#include <filesystem>

namespace rankd::test {

/// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM
/// files `certificate` and `key`. False when OpenSSL fails.
[[nodiscard]] bool writeSelfSignedCertificate(
    const std::filesystem::path& certificate, const std::filesystem::path& key);

} // namespace rankd::test

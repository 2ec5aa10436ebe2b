#pragma once

#include <chrono>
#include <cstddef>

namespace yb {

/// Limits of one HttpClient. TLS verification, the http/https-only rule and
/// the redirect limit are not settings: they always hold.
struct HttpClientSettings {
    /// Time allowed to establish the connection (TLS handshake included); positive.
    std::chrono::milliseconds connectTimeout { 10'000 };
    /// Time allowed for the whole transfer, redirects included; positive.
    std::chrono::milliseconds totalTimeout { 30'000 };
    /// A body longer than this ends the transfer as HttpFailure::TooLarge.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    /// A header block longer than this ends the transfer as HttpFailure::TooLarge.
    std::size_t maxHeaderBytes = 64 * 1024;

    /// Redirects followed before a request fails with HttpFailure::TooManyRedirects.
    static constexpr long maxRedirects = 3;
};

} // namespace yb

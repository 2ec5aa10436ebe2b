#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rankd {

/// Session tokens: 256 random bits from the system's CSPRNG, written as 64
/// lower-case hex digits. The store keeps only their SHA-256, so a copy of
/// the database opens no session.
class SessionTokens {
public:
    /// Hex digits in a token.
    static constexpr std::size_t tokenLength = 64;

    /// A fresh token, or nothing when the random source fails.
    [[nodiscard]] static std::optional<std::string> generate();
    /// The SHA-256 of `token` in hex, the form the store keeps.
    [[nodiscard]] static std::string hash(std::string_view token);
    /// `text` has a token's shape; anything else cannot be a session and needs no look-up.
    [[nodiscard]] static bool isWellFormed(std::string_view text);
};

} // namespace rankd

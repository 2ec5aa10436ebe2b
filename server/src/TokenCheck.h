#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace rankd {

/// Where and how logins' social tokens are checked.
struct VerifierSettings {
    /// The social network's introspection address, "http://" or
    /// "https://"; empty to check nothing.
    std::string url;
    /// A check that has not answered within this time refuses the login.
    std::chrono::milliseconds timeout = std::chrono::seconds(5);
    /// PEM certificates to trust for an https:// address instead of the system's.
    std::filesystem::path caFile;
};

/// What the social network said of a login's token.
enum class TokenVerdict {
    /// The token belongs to the login's id.
    Belongs,
    /// It belongs to someone else, or to nobody.
    Refused,
    /// No answer in time, or no answer that can be read.
    Unavailable,
};

/// The introspection address, taken apart.
struct VerifierEndpoint {
    bool tls = false;
    std::string host;
    std::string port;
    /// The path and query to post to.
    std::string target;
};

} // namespace rankd

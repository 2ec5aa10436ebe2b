#pragma once

#include <string>

/// The base addresses of the outside servers (scheme, host, optional port,
/// no trailing slash). Each is the runner's option when one was given, else
/// the address this build was configured with; empty when neither is set,
/// and then nothing is sent to that server.
class ServerAddresses {
public:
    [[nodiscard]] static std::string ranking();
    [[nodiscard]] static std::string attribution();
    /// Holds the share pictures.
    [[nodiscard]] static std::string content();
};

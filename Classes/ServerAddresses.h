#pragma once

#include <string>
#include <string_view>

/// The base addresses of the outside servers (scheme, host, optional port,
/// no trailing slash). Each is the runner's option when one was given, else
/// the address this build was configured with; empty when neither is set,
/// and then nothing is sent to that server.
class ServerAddresses {
public:
    [[nodiscard]] static std::string ranking();
    [[nodiscard]] static std::string attribution();
    /// Holds the share pictures and the promotion icon.
    [[nodiscard]] static std::string content();
    /// The address of the picture at `path` (with its leading slash) on the
    /// content server; empty when no content server is set.
    [[nodiscard]] static std::string contentPicture(std::string_view path);
};

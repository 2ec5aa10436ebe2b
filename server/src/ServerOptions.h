#pragma once

#include "RankHttpServer.h"
#include "RankService.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rankd {

/// The command line of yarrowbit-rankd.
struct ServerOptions {
    enum class Action { Serve, Help, Error };
    static constexpr int defaultPort = 8470;
    /// The program's limits; a server on a shared address (behind a proxy)
    /// raises or lifts the ones per address.
    static constexpr RateLimits defaultLimits { 20, 30, 600 };

    Action action = Action::Serve;
    /// Why the command line was refused.
    std::string error;

    HttpSettings http;
    ServiceSettings service;
    FrontSettings front;
    /// An SQLite file, or a postgresql:// connection string.
    std::string database;
    /// Where the port goes once bound, for scripts that start the server on port 0.
    std::filesystem::path portFile;
    /// A file of user ids, one a line, that may log in.
    std::filesystem::path allowList;

    /// Reads the allow-list file into the service settings: one id a line,
    /// blank lines and lines starting with "#" skipped. False (logged) when
    /// it cannot be read or a line is no user id.
    [[nodiscard]] bool loadAllowList();

    /// Reads `args` (without the program name).
    [[nodiscard]] static ServerOptions parse(const std::vector<std::string>& args);
    /// The --help text.
    [[nodiscard]] static std::string usage();
    /// The default database: yarrowbit/rankd.sqlite under the user's XDG data directory.
    [[nodiscard]] static std::filesystem::path defaultDatabase();
};

} // namespace rankd

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace yb {

/// How this run was set up, as the desktop runner's command line said: the
/// game reads its server addresses and its random seed from here. Empty
/// server addresses mean "use the build's own".
struct RuntimeConfig {
    /// Who answers the host bridge's commands.
    enum class HostMode {
        /// The stand-in answers as a cooperative host would.
        Cooperative,
        /// Only the script's `answer` lines answer.
        Scripted,
    };

    std::string rankingServer;
    std::string attributionServer;
    std::string contentServer;
    HostMode hostMode = HostMode::Cooperative;
    /// Seeds every random draw of the run.
    std::uint32_t seed = 0;
    /// Where the settings store lives.
    std::filesystem::path dataDirectory;
    bool headless = false;
    /// A recorded game the application plays back instead of its first
    /// screen; empty for none.
    std::filesystem::path replayFile;

    /// The running engine's configuration; all defaults outside an engine.
    [[nodiscard]] static const RuntimeConfig& current();
};

} // namespace yb

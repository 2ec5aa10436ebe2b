#pragma once

#include "platform/RuntimeConfig.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace yb {

/// What `yarrowbit` was asked to do.
struct RunnerOptions {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::uint64_t> frames;
    /// Screen pixels: the window's size, or the headless surface's.
    std::optional<std::pair<int, int>> size;
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::filesystem::path> logFile;
    /// A recorded game to play back instead of the main menu.
    std::optional<std::filesystem::path> replay;
    RuntimeConfig::HostMode hostMode = RuntimeConfig::HostMode::Cooperative;
    std::string rankingServer;
    std::string attributionServer;
    std::string contentServer;
    /// Open the engine demo even when the game could start.
    bool demo = false;
    /// Keys and pads move a focus through every screen's buttons; without
    /// it they reach the game alone, as a phone's keys do.
    bool focus = true;
};

/// The command line, read: an action and what it needs.
struct CommandLine {
    enum class Action { Run, Help, Version, Settings, Error };

    Action action = Action::Run;
    RunnerOptions options;
    /// Settings: the words after "settings".
    std::vector<std::string> settingsArgs;
    /// Error: what is wrong, for the user.
    std::string error;

    /// Reads the arguments after the program name.
    [[nodiscard]] static CommandLine parse(const std::vector<std::string>& args);
    /// The --help text.
    [[nodiscard]] static std::string usage();
};

} // namespace yb

#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The folder of recorded games, "replays" beside the settings store: one
/// file a game, named by the local time it started
/// ("game-20270103-084107-00.txt"), the newest `kept` of them kept.
class ReplayLibrary {
public:
    static constexpr std::size_t kept = 20;

    struct Entry {
        std::filesystem::path path;
        /// When it started and the stage it reached: "2027-01-03 08:41  stage 37".
        std::string label;
    };

    /// The library beside the running settings store; its folder is empty
    /// (nothing listed, nothing recorded) when the store lives in memory.
    [[nodiscard]] static ReplayLibrary current();
    explicit ReplayLibrary(std::filesystem::path folder);

    [[nodiscard]] const std::filesystem::path& folder() const { return m_folder; }
    /// The recorded games, newest first, at most `kept`; files that are not
    /// recorded games are left out.
    [[nodiscard]] std::vector<Entry> recent() const;

    /// A path for a game that starts at `now`, not taken yet, with the folder
    /// made (private to the user); nothing (logged) when there is none.
    [[nodiscard]] std::optional<std::filesystem::path> newRecording(std::time_t now) const;
    /// Removes all but the newest `kept` recordings.
    void prune() const;

private:
    /// The recordings' paths, newest first.
    [[nodiscard]] std::vector<std::filesystem::path> recordings() const;
    [[nodiscard]] static std::optional<Entry> entryOf(const std::filesystem::path& path);

    std::filesystem::path m_folder;
};

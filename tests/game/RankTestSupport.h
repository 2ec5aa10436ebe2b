#pragma once

#include "MenuTestSupport.h"
#include "support/RankingServer.h"
#include "http/HttpClientSettings.h"
#include "render/Sprite.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class RankLayer;

namespace yb {
class ScrollView;
}

namespace yb::test {

/// One entry of a made-up rank list.
struct ListedPlayer {
    std::string nickname;
    std::string uuid;
    int score = 0;
    int status = 0;
};

/// The leaderboard on the headless engine: MenuTest's set-up, a clock the
/// test moves, the player "me" called "Ann" in the profile, a content server
/// address for the share pictures, and on demand a loopback server for the
/// rank lists and the avatars with the game's HTTP client.
class RankTest : public MenuTest {
protected:
    /// The clock's start: seconds since the epoch.
    static constexpr std::int64_t startTime = 1'700'000'000;
    static constexpr const char* playerId = "me";
    static constexpr const char* contentServer = "https://content.example";
    static constexpr const char* friendsPath = "/friendrank/vantu/Zephrix/facebook";
    static constexpr const char* globalPath = "/globalrank/vantu/Zephrix/facebook";
    /// A 64 × 64 picture of the package, served as every avatar.
    static constexpr const char* avatarPath = "/avatar.png";
    static constexpr float avatarSize = 64;

    void SetUp() override;
    void TearDown() override;

    /// The menu running, then its rank button tapped: the leaderboard that opened.
    RankLayer* openLeaderboard();
    /// Logged in, the leaderboard open with its requests answered by nobody yet.
    RankLayer* openLoggedIn();
    /// The close button of `rank` tapped.
    static void closeLeaderboard(RankLayer& rank);

    /// Moves the clock on by `seconds` and runs as many seconds of frames.
    void pass(int seconds);
    /// Moves the clock on by `seconds` without running frames.
    void advanceClock(int seconds) { m_now += seconds; }
    [[nodiscard]] std::int64_t now() const { return m_now; }

    /// The loopback server, with the game's HTTP client (of `settings`) and
    /// the server as the ranking server.
    RankingServer& startServer(HttpClientSettings settings = {});
    /// A rank list answer the server gives from now on at `path`.
    void serve(const std::string& path, const std::string& body);
    /// The host's answer to picture request `index`: the avatar on the loopback server.
    void answerAvatar(int index);
    /// While held, the network's answers wait here instead of reaching the
    /// main thread, so a test can choose the moment they arrive.
    void holdAnswers();
    /// Waits (without running frames) until `count` answers are held; false after ten seconds.
    [[nodiscard]] bool waitForHeldAnswers(std::size_t count) const;
    /// Hands the held answers to the main thread, in arrival order, and holds no more.
    void releaseAnswers();

    /// A friends answer listing `players`.
    [[nodiscard]] static std::string friendsAnswer(const std::vector<ListedPlayer>& players);
    /// A global answer listing `players` with the own object {rank, score}.
    [[nodiscard]] static std::string globalAnswer(const std::vector<ListedPlayer>& players, int rank, int score);
    /// `count` players "p0", "p1", … scoring 1000, 990, …
    [[nodiscard]] static std::vector<ListedPlayer> players(int count);

    /// The list's scroll view in `panel`, or null. Non-owning.
    [[nodiscard]] static ScrollView* listOf(const Node& panel);
    /// The rows of a list, in the order they were added. Non-owning.
    [[nodiscard]] static std::vector<Sprite*> rowsOf(const ScrollView& list);
    /// Whether `sprite` shows the cached atlas frame `frame`.
    [[nodiscard]] static bool shows(const Sprite& sprite, std::string_view frame);
    /// The children of `parent` of type T, in drawing order. Non-owning.
    template <typename T> [[nodiscard]] static std::vector<T*> childrenOf(const Node& parent)
    {
        std::vector<T*> found;
        for (Node* child : parent.getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    /// The child sprites of `parent` showing `frame`. Non-owning.
    [[nodiscard]] static std::vector<Sprite*> spritesShowing(const Node& parent, std::string_view frame);
    /// The child sprites of `parent` at `position` that show no atlas frame of
    /// the package (downloaded pictures). Non-owning.
    [[nodiscard]] static std::vector<Sprite*> picturesAt(const Node& parent, Vec2 position);

private:
    /// The HTTP worker's hand-over to the main thread.
    void post(std::function<void()> task);

    std::int64_t m_now = startTime;
    std::unique_ptr<RankingServer> m_server;
    mutable std::mutex m_heldMutex;
    std::vector<std::function<void()>> m_held;
    bool m_holding = false;
};

} // namespace yb::test

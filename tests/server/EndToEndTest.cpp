// The game's desktop runner, headless, against the real server: the main
// menu's connect button logs in through the desktop host stand-in, the
// server's best score comes back into the settings store, and the session
// the game stored opens the server's lists.
#include "ChildProcess.h"
#include "RankdClient.h"
#include "ScratchDirectory.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rankd::test {
namespace {

namespace fs = std::filesystem;

/// The player id the desktop host's login gives.
constexpr const char* desktopPlayer = "desktop-player";

std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class EndToEndTest : public ::testing::Test {
protected:
    /// Runs `yarrowbit args...` in the work directory; its exit code, its output in `output`.
    std::optional<int> runner(std::vector<std::string> args, const std::string& output)
    {
        args.insert(args.begin(), YARROWBIT_RUNNER);
        return ChildProcess::run({ args, m_work.path() / output, m_work.path() }, std::chrono::minutes(3));
    }

    /// A stored setting of the game, as `yarrowbit settings get` prints it.
    std::string setting(const std::string& key)
    {
        const std::string output = "setting-" + key + ".txt";
        EXPECT_EQ(runner({ "settings", "--data-dir", "data", "get", key }, output), 0) << key;
        std::string value = readFile(m_work.path() / output);
        while (!value.empty() && value.back() == '\n') {
            value.pop_back();
        }
        return value;
    }

    ScratchDirectory m_work;
};

TEST_F(EndToEndTest, TheGameLogsInAndTheServersBestScoreComesBack)
{
    ServerProcess server(m_work.path(), (m_work.path() / "rankd.sqlite").string());
    ASSERT_TRUE(server.running()) << server.log();
    RankdClient other(server.base());
    // A game this player finished elsewhere, and a rival.
    ASSERT_EQ(other.report(other.login(desktopPlayer, "Player"), "150").code, "00");
    ASSERT_EQ(other.report(other.login("rival", "Rival"), "300").code, "00");

    // The connect button sits at (w / 2, 0.3 h) of the 1242 x 2207 menu.
    std::ofstream(m_work.path() / "login.script") << "at 10 tap 621 662\nat 600 quit\n";
    ASSERT_EQ(runner({ "--headless", "--script", "login.script", "--data-dir", "data", "--log", "run.log",
                         "--ranking-server", server.base() },
                  "runner.txt"),
        0)
        << readFile(m_work.path() / "runner.txt");
    const std::string log = readFile(m_work.path() / "run.log");
    for (const char* line : { "host: FacebookLogin", "yarrowbit: POST SUCCESS",
             "yarrowbit: FBBestScore: {\"code\":\"00\",\"score\":150}", "yarrowbit: fbLCallback: 1" }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(setting("top_point"), "150");
    const std::string session = setting("Session");
    ASSERT_TRUE(session.starts_with("quorrel:session=")) << session;
    EXPECT_EQ(log.find(session.substr(16)), std::string::npos) << "the session reached the game's log";

    // What the game-over dialog and the leaderboard send, with the session the game keeps.
    RankdClient game(server.base());
    EXPECT_EQ(game.report(session, "170").code, "00");
    const Answer global = game.global(session);
    EXPECT_EQ(RankdClient::rows(global),
        (std::vector<ListRow> { { "Rival", "rival", 300, 0 }, { "Player", desktopPlayer, 170, 0 } }));
    EXPECT_EQ(RankdClient::own(global), (std::pair<std::int64_t, std::int64_t>(2, 170)));
    EXPECT_EQ(RankdClient::rows(game.friends(session)).size(), 2U);
    EXPECT_EQ(server.stop(), 0);
}

} // namespace
} // namespace rankd::test

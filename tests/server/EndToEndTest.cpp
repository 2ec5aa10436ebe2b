// The game's desktop runner, headless, against the real server, through the
// game's own screens. One device logs in from the main menu's connect button
// and plays two games to the game-over dialog, which reports each score; a
// second device of the same player logs in, its menu shows the best score
// the server kept, and its leaderboard shows both lists. Checked by the
// runner's and the server's logs, the stores, and the screenshots.
//
// Every run is kept in the build tree (E2E_WORK_DIR/<test>) for a look at
// its logs and pictures; the next run starts it afresh.
#include "RankStore.h"
#include "RankdClient.h"
#include "Screenshot.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace rankd::test {
namespace {

namespace fs = std::filesystem;

/// The player the desktop host's login gives.
constexpr const char* desktopPlayer = "desktop-player";
constexpr const char* desktopName = "Player";
/// A second player, better than anything the games below reach.
constexpr std::int64_t rivalScore = 300;
constexpr auto runnerTimeout = std::chrono::minutes(2);

std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// How often `text` occurs in `log`.
std::size_t occurrences(const std::string& log, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

/// The rest of every line of `log` that starts with `prefix`, in order.
std::vector<std::string> linesAfter(const std::string& log, const std::string& prefix)
{
    std::vector<std::string> rests;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = std::min(log.find('\n', start), log.size());
        if (log.compare(start, prefix.size(), prefix) == 0 && end - start >= prefix.size()) {
            rests.push_back(log.substr(start + prefix.size(), end - start - prefix.size()));
        }
        start = end + 1;
    }
    return rests;
}

/// The whole numbers that follow `prefix` on its lines; -1 for a line that holds none.
std::vector<std::int64_t> numbersAfter(const std::string& log, const std::string& prefix)
{
    std::vector<std::int64_t> numbers;
    for (const std::string& rest : linesAfter(log, prefix)) {
        std::int64_t value = -1;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        numbers.push_back(error == std::errc() && end == rest.data() + rest.size() ? value : -1);
    }
    return numbers;
}

/// A list answer as the game logged it, read the way the leaderboard reads it.
Answer loggedAnswer(const std::string& log, const std::string& prefix)
{
    Answer answer;
    const std::vector<std::string> bodies = linesAfter(log, prefix);
    if (!bodies.empty()) {
        answer.body = bodies.front();
        answer.json.Parse(answer.body.c_str());
    }
    return answer;
}

::testing::AssertionResult loggedBefore(const std::string& log, const std::string& first, const std::string& second)
{
    const std::size_t at = log.find(first);
    if (at == std::string::npos) {
        return ::testing::AssertionFailure() << "never logged: " << first;
    }
    if (at > log.find(second)) {
        return ::testing::AssertionFailure() << "\"" << first << "\" logged after \"" << second << "\"";
    }
    return ::testing::AssertionSuccess();
}

std::string hex(std::optional<std::uint32_t> rgb)
{
    if (!rgb) {
        return "none";
    }
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(*rgb));
    return text;
}

/// A pixel of a 1080 x 1920 screenshot and the colour it must have.
struct PixelCheck {
    const char* shot;
    int x;
    int y;
    std::uint32_t rgb;
    const char* what;
};

// The leaderboard's rows are 144 pixels apart from 576 down (row centres), a
// frame's right end at x 945 clear of every label, medal and trend sprite.
constexpr PixelCheck leaderboardPixels[] = {
    { "rank_friends.png", 130, 460, 0xffd418, "the friends tab, selected" },
    { "rank_friends.png", 580, 460, 0x1e232c, "the global tab, not selected" },
    { "rank_friends.png", 945, 576, 0x4e70ab, "the first row's frame" },
    { "rank_friends.png", 945, 720, 0x4e70ab, "the second row's frame" },
    { "rank_friends.png", 945, 864, 0xe9eef6, "the invite row, after the last entry" },
    { "rank_friends.png", 945, 1008, 0x1e232c, "the empty list below it" },
    { "rank_global.png", 130, 460, 0x1e232c, "the friends tab, not selected" },
    { "rank_global.png", 580, 460, 0xffd418, "the global tab, selected" },
    { "rank_global.png", 945, 576, 0x4e70ab, "the first row's frame" },
    { "rank_global.png", 883, 576, 0x78808c, "the first row's trend: unchanged" },
    { "rank_global.png", 945, 720, 0x4e70ab, "the second row's frame" },
    { "rank_global.png", 883, 720, 0x78808c, "the second row's trend: unchanged" },
    { "rank_global.png", 945, 864, 0x1e232c, "no invite row in the global list" },
    { "menu_before.png", 330, 1344, 0x4367a6, "the connect button, logged out" },
    { "menu_best.png", 330, 1344, 0x22262f, "the menu's background where the connect button was" },
};

/// The menu's best-score label at 1080 x 1920, wide enough for any score of a few digits.
constexpr Screenshot::Area bestLabel { 300, 40, 480, 100 };

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(m_work);
        ASSERT_TRUE(fs::create_directories(m_work)) << m_work;
    }

    void TearDown() override
    {
        if (HasFailure()) {
            std::printf("the run is kept in %s\n", m_work.c_str());
        }
    }

    /// Runs `yarrowbit args...` in the work directory, its output in `output`; its exit code.
    std::optional<int> runner(std::vector<std::string> args, const std::string& output)
    {
        args.insert(args.begin(), YARROWBIT_RUNNER);
        return ChildProcess::run({ args, m_work / output, m_work }, runnerTimeout);
    }

    /// Plays `script` headless against `server` on the settings in `device`;
    /// the log, which is also kept as `device`.log. Every server the game
    /// knows is the loopback one, so nothing leaves the machine.
    std::string play(const ServerProcess& server, const std::string& script, const std::string& device,
        const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = { "--headless", "--script", std::string(E2E_SCRIPT_DIR) + "/" + script,
            "--data-dir", device, "--log", device + ".log", "--ranking-server", server.base(), "--attribution-server",
            server.base(), "--content-server", server.base() };
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(runner(args, device + ".txt"), 0) << script << ":\n" << readFile(m_work / (device + ".txt"));
        return readFile(m_work / (device + ".log"));
    }

    /// A stored setting of `device`, as `yarrowbit settings get` prints it.
    std::string setting(const std::string& device, const std::string& key)
    {
        const std::string output = device + "-" + key + ".txt";
        EXPECT_EQ(runner({ "settings", "--data-dir", device, "get", key }, output), 0) << device << " " << key;
        std::string value = readFile(m_work / output);
        while (!value.empty() && value.back() == '\n') {
            value.pop_back();
        }
        return value;
    }

    std::optional<Screenshot> shot(const std::string& name) const { return Screenshot::load(m_work / name); }

    /// Device one: a login from the menu, a revived game, a replay whose
    /// revive offer runs out, back to the menu. The best score it reported.
    void playTwoGames(const ServerProcess& server, std::int64_t& best)
    {
        const std::string log = play(server, "two_games.script", "phone", { "--size", "360x640", "--seed", "7" });
        for (const char* line : { "host: FacebookLogin", "yarrowbit: POST SUCCESS",
                 "yarrowbit: FBBestScore: {\"code\":\"00\",\"score\":0}", "yarrowbit: fbLCallback: 1" }) {
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        }
        EXPECT_EQ(occurrences(log, "yarrowbit: restart GAME!!!!"), 2U) << "play, then replay";
        EXPECT_EQ(occurrences(log, "host: javaPlayVid"), 1U) << "the first game revived, the second not";
        EXPECT_EQ(occurrences(log, "http: request"), 0U) << "every request got its answer\n" << log;
        const std::vector<std::int64_t> reported = numbersAfter(log, "yarrowbit: FBReportScore: ");
        EXPECT_EQ(numbersAfter(log, "yarrowbit: FBReportScore now!!!! : "), reported)
            << "each game-over dialog reports its own score";
        ASSERT_EQ(reported.size(), 2U) << log;
        ASSERT_GT(reported[0], reported[1]) << "the revived game went on for longer";
        best = reported[0];
        EXPECT_EQ(occurrences(log, "yarrowbit: MainScene OnEnter!"), 2U) << "the start, then the main-menu button";
        EXPECT_EQ(setting("phone", "top_point"), std::to_string(best));

        const std::string session = setting("phone", "Session");
        ASSERT_TRUE(session.starts_with("quorrel:session=")) << session;
        EXPECT_EQ(log.find(session.substr(16)), std::string::npos) << "the session reached the game's log";
        EXPECT_EQ(server.log().find(session.substr(16)), std::string::npos) << "the session reached the server's log";
        // The server kept the better score, not the last one.
        const Answer answer = RankdClient(server.base()).bestScore(session);
        ASSERT_TRUE(answer.code == "00" && answer.json.HasMember("score") && answer.json["score"].IsInt64())
            << answer.body;
        EXPECT_EQ(answer.json["score"].GetInt64(), best) << answer.body;
    }

    /// Device two: a fresh install of the same player; its menu before and
    /// after the login, then the leaderboard's two tabs.
    void showOnSecondDevice(const ServerProcess& server, std::int64_t best)
    {
        const std::string log = play(server, "second_device.script", "tablet");
        const std::string bestAnswer
            = "yarrowbit: FBBestScore: {\"code\":\"00\",\"score\":" + std::to_string(best) + "}";
        EXPECT_TRUE(loggedBefore(log, bestAnswer, "script: shot menu_best.png")) << log;
        EXPECT_TRUE(loggedBefore(log, "yarrowbit: fbLCallback: 1", "script: shot menu_best.png"));
        EXPECT_EQ(setting("tablet", "top_point"), std::to_string(best)) << "raised from the server";

        const std::vector<ListRow> rows
            = { { "Rival", "rival", rivalScore, 0 }, { desktopName, desktopPlayer, best, 0 } };
        EXPECT_EQ(RankdClient::rows(loggedAnswer(log, "yarrowbit: FBFriendsRank: ")), rows) << log;
        const Answer global = loggedAnswer(log, "yarrowbit: FBGlobalRank: ");
        EXPECT_EQ(RankdClient::rows(global), rows) << log;
        EXPECT_EQ(RankdClient::own(global), (std::pair<std::int64_t, std::int64_t>(2, best))) << log;
        // Both lists were built before their screenshots.
        EXPECT_TRUE(loggedBefore(log, "yarrowbit: showFriendsScrollview data is", "script: shot rank_friends.png"));
        EXPECT_TRUE(loggedBefore(log, "yarrowbit: uuid is desktop-player", "script: shot rank_global.png"));
        EXPECT_EQ(occurrences(log, "http: request"), 0U) << log;
    }

    /// The screenshots: the menu's best score, both tabs of the leaderboard.
    void checkPictures(const ServerProcess& server, std::int64_t best)
    {
        // A menu whose stored best score is set by hand is what the login must have led to.
        ASSERT_EQ(runner({ "settings", "--data-dir", "reference", "set", "top_point", "int", std::to_string(best) },
                      "reference-set.txt"),
            0);
        static_cast<void>(play(server, "menu_best.script", "reference"));
        const std::optional<Screenshot> before = shot("menu_before.png");
        const std::optional<Screenshot> after = shot("menu_best.png");
        const std::optional<Screenshot> reference = shot("menu_reference.png");
        ASSERT_TRUE(before && after && reference);
        EXPECT_TRUE(after->sameIn(*reference, bestLabel)) << "the menu's best score after the login is not " << best;
        EXPECT_FALSE(before->sameIn(*reference, bestLabel)) << "the menu showed the best score before the login";

        std::map<std::string, std::optional<Screenshot>> pictures;
        for (const PixelCheck& check : leaderboardPixels) {
            auto [place, loaded] = pictures.try_emplace(check.shot);
            if (loaded) {
                place->second = shot(check.shot);
            }
            const std::optional<Screenshot>& picture = place->second;
            ASSERT_TRUE(picture) << check.shot;
            EXPECT_TRUE(picture->near(check.x, check.y, check.rgb))
                << check.shot << " " << check.x << "," << check.y << " (" << check.what << ") is "
                << hex(picture->rgb(check.x, check.y)) << ", expected " << hex(check.rgb);
        }
    }

    const fs::path m_work = fs::path(E2E_WORK_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(EndToEndTest, GamesOnOneDeviceShowInTheMenuAndBothListsOfAnother)
{
    const fs::path database = m_work / "rankd.sqlite";
    ServerProcess server(m_work, database.string());
    ASSERT_TRUE(server.running()) << server.log();
    RankdClient rival(server.base());
    ASSERT_EQ(rival.report(rival.login("rival", "Rival"), std::to_string(rivalScore)).code, "00");

    std::int64_t best = 0;
    ASSERT_NO_FATAL_FAILURE(playTwoGames(server, best));
    ASSERT_NO_FATAL_FAILURE(showOnSecondDevice(server, best));
    ASSERT_NO_FATAL_FAILURE(checkPictures(server, best));

    EXPECT_EQ(server.stop(), 0);
    const std::string serverLog = server.log();
    EXPECT_EQ(occurrences(serverLog, "rankd: login: player desktop-player\n"), 2U) << serverLog;
    EXPECT_EQ(occurrences(serverLog, "rankd: login: player rival\n"), 1U) << serverLog;
    // Every game-over dialog's report was counted, and the stop kept them.
    const std::unique_ptr<RankStore> store = RankStore::open(database.string(), 1);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->gamesPlayed(desktopPlayer), 2);
    EXPECT_EQ(store->bestScore(desktopPlayer), best);
}

} // namespace
} // namespace rankd::test

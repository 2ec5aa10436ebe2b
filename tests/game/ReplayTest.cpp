// Recorded games played back: a long game of the bot's (fast-forwarded and
// revived) replays to the same end on a store of its own; a recording that is
// not one, or whose game goes another way, is refused with a message that
// names its line or its turn.
#include "GameRecorder.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "PlayBot.h"
#include "ReplayLibrary.h"
#include "ReplayScene.h"
#include "SettingsKeys.h"
#include "VolleyControls.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

namespace yb::test {
namespace {

/// The bot's aims and the game's draws.
constexpr std::uint32_t gameSeed = 31;
constexpr int startingCoins = 250;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// How a game stands: what a replay must reach.
struct GameEnd {
    int stage = 0;
    int balls = 0;
    std::string board;
    bool operator==(const GameEnd&) const = default;
};

void PrintTo(const GameEnd& end, std::ostream* out)
{
    *out << "stage " << end.stage << ", " << end.balls << " balls, " << end.board;
}

GameEnd endOf(const GameScene& game)
{
    return { game.getStage(), game.getBallCount(), game.boardText() };
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogSink([this](std::string_view, std::string_view line) {
            if (line.starts_with("replay")) {
                m_replayLog.emplace_back(line);
            }
        });
    }

    void TearDown() override
    {
        ReplayScene::leave();
        PlayObserver::current() = nullptr;
        setLogSink({});
    }

    /// A headless engine on a store in `data` holding the starting coins.
    static std::unique_ptr<HeadlessGame> startEngine(const std::filesystem::path& data)
    {
        const char* res = std::getenv("YB_RES_DIR");
        std::unique_ptr<HeadlessGame> engine = res ? HeadlessGame::start(res, data, gameSeed) : nullptr;
        if (engine) {
            SettingsStore::current().setInt(keys::coinNum, startingCoins);
            SettingsStore::current().flush();
        }
        return engine;
    }

    /// The bot's game of `turns` turns, recorded in the library of the
    /// temporary directory, at top speed once the button shows, revived as
    /// often as it is lost. The recording's path.
    std::filesystem::path recordGame(int turns)
    {
        const std::unique_ptr<HeadlessGame> engine = startEngine(m_dir.path() / "player");
        if (!engine) {
            ADD_FAILURE() << "the engine did not start";
            return {};
        }
        PlayObserver::current() = std::make_shared<GameRecorder>(library());
        HeadlessGame::runGame();
        PlayBot bot(gameSeed);
        bot.setRevivalsPerGame(-1);
        bot.setStep([] {
            GameScene* game = HeadlessGame::game();
            if (game && game->getVolleyControls()->isShown() && game->getVolleyControls()->getSpeed() < 8) {
                game->getVolleyControls()->pressFastForward();
            }
            HeadlessGame::stepFrame();
        });
        if (!playTurns(bot, turns)) {
            return {};
        }
        m_recordedEnd = endOf(*HeadlessGame::game());
        PlayObserver::current() = nullptr;
        const std::vector<ReplayLibrary::Entry> recordings = library().recent();
        return recordings.empty() ? std::filesystem::path() : recordings.front().path;
    }

    /// Plays `file` back on an engine of its own until the replay ends.
    ReplayScene::Outcome replay(const std::filesystem::path& file)
    {
        const std::unique_ptr<HeadlessGame> engine = startEngine(m_dir.path() / "watcher");
        if (!engine) {
            ADD_FAILURE() << "the engine did not start";
            return {};
        }
        yb::Scene* scene = ReplayScene::createScene(file);
        if (scene == nullptr) {
            m_watcherCoins = SettingsStore::current().getInt(keys::coinNum, -1);
            return ReplayScene::outcome();
        }
        Director::instance().runWithScene(scene);
        for (int frame = 0; frame < 60 * 60 * 120 && ReplayScene::outcome().status == ReplayScene::Status::Playing;
             ++frame) {
            HeadlessGame::stepFrame();
        }
        if (const GameScene* game = HeadlessGame::game()) {
            m_replayedEnd = endOf(*game);
        }
        const ReplayScene::Outcome outcome = ReplayScene::outcome();
        ReplayScene::leave();
        m_watcherCoins = SettingsStore::current().getInt(keys::coinNum, -1);
        return outcome;
    }

    [[nodiscard]] ReplayLibrary library() const { return ReplayLibrary(m_dir.path() / "replays"); }

    TempDir m_dir;
    GameEnd m_recordedEnd;
    GameEnd m_replayedEnd;
    int m_watcherCoins = -1;
    std::vector<std::string> m_replayLog;
};

TEST_F(ReplayTest, AHundredTurnsReplayToTheSameEnd)
{
    const std::filesystem::path file = recordGame(100);
    ASSERT_FALSE(file.empty());
    const std::string text = readFile(file);
    EXPECT_NE(text.find("\nspeed "), std::string::npos) << "the game was sped up";
    EXPECT_NE(text.find("\nrevive "), std::string::npos) << "the game was revived";

    const ReplayScene::Outcome outcome = replay(file);
    EXPECT_EQ(outcome.status, ReplayScene::Status::Same) << outcome.message;
    EXPECT_GE(outcome.turns, 100);
    EXPECT_EQ(m_replayedEnd, m_recordedEnd);
    EXPECT_EQ(m_watcherCoins, startingCoins) << "the watcher's own store is as it was";
    EXPECT_EQ(library().recent().size(), 1u) << "a replay is not recorded";
}

struct BrokenCase {
    const char* name;
    /// Changes the recording's text.
    std::function<std::string(const std::string&)> change;
    ReplayScene::Status status;
    /// What the message says, as a regular expression.
    const char* message;
};

/// `text` with the first match of `pattern` replaced by `replacement`.
std::string replaced(const std::string& text, const char* pattern, const char* replacement)
{
    return std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
}

class BrokenRecordingTest : public ReplayTest, public ::testing::WithParamInterface<BrokenCase> { };

TEST_P(BrokenRecordingTest, IsRefusedWithAMessage)
{
    const std::filesystem::path file = recordGame(4);
    ASSERT_FALSE(file.empty());
    writeFile(file, GetParam().change(readFile(file)));
    const ReplayScene::Outcome outcome = replay(file);
    EXPECT_EQ(outcome.status, GetParam().status) << outcome.message;
    EXPECT_TRUE(std::regex_search(outcome.message, std::regex(GetParam().message))) << outcome.message;
    EXPECT_FALSE(m_replayLog.empty()) << "it is logged";
    EXPECT_EQ(m_watcherCoins, startingCoins);
}

INSTANTIATE_TEST_SUITE_P(Recordings, BrokenRecordingTest,
    ::testing::Values(
        BrokenCase { "unknownLine", [](const std::string& text) { return replaced(text, "\nshot ", "\njump 3\nshot "); },
            ReplayScene::Status::Refused, "line 4: unknown entry \"jump\"" },
        BrokenCase { "angleOutOfRange",
            [](const std::string& text) { return replaced(text, "\nshot ([0-9]+) [0-9]+", "\nshot $1 170"); },
            ReplayScene::Status::Refused, "line [0-9]+: a shot's angle is 15" },
        BrokenCase { "notARecording", [](const std::string&) { return std::string("{\"data\": []}\n"); },
            ReplayScene::Status::Refused, "line 1: not a recorded game" },
        BrokenCase { "wrongSeed", [](const std::string& text) { return replaced(text, "\nseed [0-9]+", "\nseed 77"); },
            ReplayScene::Status::Diverged, "^turn 1: the recording has stage 1" },
        BrokenCase { "shotWhileBallsFly",
            // Half a second after the second shot, another: its balls still fly.
            [](const std::string& text) {
                std::smatch second;
                const std::regex shot("\nshot ([0-9]+) [0-9]+\n");
                const std::size_t first = text.find("\nshot ") + 1;
                std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), second, shot);
                return text.substr(0, first) + second.prefix().str() + second.str() + "shot "
                    + std::to_string(std::stoi(second[1]) + 30) + " 90\n" + second.suffix().str();
            },
            ReplayScene::Status::Diverged, "^turn [0-9]+: the shot at step [0-9]+ is not possible: balls are still flying" }),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

TEST(ReplayLibraryTest, KeepsTheNewestTwentyAndListsThemNewestFirst)
{
    TempDir dir;
    const ReplayLibrary library(dir.path() / "replays");
    EXPECT_TRUE(library.recent().empty()) << "no folder yet";
    // 24 games a minute apart, the last one through the library's own naming.
    const std::string recording = std::string(ReplayFile::firstLine) + "\nseed 5 0\nstart 0 0 1\nturn 7 3 300 0 "
        + ReplayFile::hashOf("{}") + "\n";
    std::filesystem::create_directories(library.folder());
    for (int minute = 0; minute < 23; ++minute) {
        char name[64];
        std::snprintf(name, sizeof name, "game-20270103-08%02d00-00.txt", minute);
        writeFile(library.folder() / name, recording);
    }
    std::tm local {};
    local.tm_year = 2027 - 1900;
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_isdst = -1;
    const std::optional<std::filesystem::path> newest = library.newRecording(std::mktime(&local));
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->filename(), "game-20270103-090000-00.txt");
    writeFile(*newest, recording);
    EXPECT_EQ(library.newRecording(std::mktime(&local))->filename(), "game-20270103-090000-01.txt");
    // Not recordings: left alone and not listed.
    writeFile(library.folder() / "notes.txt", "hello");
    writeFile(library.folder() / "game-20270103-095900-00.txt", "not a recorded game\n");

    library.prune();
    const std::vector<ReplayLibrary::Entry> recent = library.recent();
    ASSERT_EQ(recent.size(), ReplayLibrary::kept - 1) << "the broken one is kept but not listed";
    EXPECT_EQ(recent.front().path, *newest);
    EXPECT_EQ(recent.front().label, "2027-01-03 09:00  stage 7");
    EXPECT_EQ(recent.back().path.filename(), "game-20270103-080500-00.txt");
    EXPECT_TRUE(std::filesystem::exists(library.folder() / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(library.folder() / "game-20270103-080300-00.txt"));
}

} // namespace
} // namespace yb::test

// A seeded game of the bot's shots ends in the same board every run: in
// this process and in processes of their own, and in the board pinned here.
#include "GameScene.h"
#include "GameTestSupport.h"
#include "PlayBot.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace yb::test {
namespace {

constexpr int turns = 25;

/// The board text after the bot's seeded game, played on a store of its own.
std::string boardAfterGame(std::uint32_t seed)
{
    TempDir data;
    const char* res = std::getenv("YB_RES_DIR");
    const std::unique_ptr<HeadlessGame> engine = res ? HeadlessGame::start(res, data.path() / "data", seed) : nullptr;
    if (!engine) {
        ADD_FAILURE() << "the engine did not start";
        return {};
    }
    HeadlessGame::runGame();
    PlayBot bot(seed);
    if (!playTurns(bot, turns)) {
        return {};
    }
    const GameScene* game = HeadlessGame::game();
    return game ? std::to_string(game->getStage()) + " " + game->boardText() : std::string();
}

/// What the crash player prints of its seeded game: every stored state.
std::string recordedGame(std::uint32_t seed)
{
    TempDir data;
    const std::string command = std::string(YB_CRASH_PLAYER) + " record " + (data.path() / "data").string() + " "
        + std::to_string(seed) + " 20";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
            output += static_cast<char>(c);
        }
        EXPECT_EQ(pclose(pipe), 0);
    }
    return output;
}

class DeterminismTest : public ::testing::Test {
protected:
    /// Keeps the games' log off the test's output.
    LogCapture m_quietLog;
};

TEST_F(DeterminismTest, TheSameSeedEndsInTheSameBoard)
{
    const std::string first = boardAfterGame(21);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(boardAfterGame(21), first);
    EXPECT_NE(boardAfterGame(22), first);
}

TEST_F(DeterminismTest, OneSeedEndsInAKnownBoard)
{
    // Where the bot's game of seed 21 stands after 25 turns: the stage and
    // the board text. A change of play that moves it updates this on purpose.
    EXPECT_EQ(boardAfterGame(21),
        "5 {\"data\": [[445,1022,4,1],[796,1022,4,1],[621,1197,4,2],[445,1373,4,3],[621,1373,4,3],"
        "[94,1548,4,3],[621,1548,4,4],[796,1548,4,4],[1147,1548,4,4],[270,1724,5,10],[621,1724,5,10],"
        "[796,1724,5,10],[621,1022,14,0],[796,1197,10,0],[972,1548,10,0],[972,1724,10,0]]}");
}

TEST_F(DeterminismTest, ProcessesOfTheSameSeedStoreTheSameStates)
{
    const std::string first = recordedGame(5);
    ASSERT_NE(first.find("END"), std::string::npos);
    EXPECT_EQ(recordedGame(5), first);
}

} // namespace
} // namespace yb::test

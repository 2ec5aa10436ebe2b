#include "ScriptPlayer.h"
#include "RecordingScriptActions.h"
#include "ScriptParser.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

ScriptPlayer playerFor(const char* script)
{
    ScriptParser::Result result = ScriptParser::parse(script);
    // Not an ASSERT, since that returns without a value and cannot be used in a function that
    // returns a player.
    EXPECT_FALSE(result.error);
    return ScriptPlayer(std::move(result.commands));
}

/// Plays frames 0..lastFrame; returns the frame a quit stopped at, or -1.
int playUpTo(ScriptPlayer& player, test::RecordingScriptActions& actions, std::uint64_t lastFrame)
{
    for (std::uint64_t frame = 0; frame <= lastFrame; ++frame) {
        actions.atFrame(frame);
        if (player.playFrame(frame, actions)) {
            return static_cast<int>(frame);
        }
    }
    return -1;
}

TEST(ScriptPlayer, CarriesOutEachCommandAtItsFrameInScriptOrder)
{
    ScriptPlayer player = playerFor("at 2 down 10 20\n"
                                    "at 2 move 30 40\n"
                                    "at 3 up 30 40\n"
                                    "at 5 tap 1 2\n"
                                    "at 6 key back\n"
                                    "at 7 background\n"
                                    "at 8 foreground\n"
                                    "at 9 answer vidRequestcb 1\n"
                                    "at 9 shot a.png\n");
    test::RecordingScriptActions actions;
    EXPECT_EQ(playUpTo(player, actions, 20), -1);
    EXPECT_EQ(actions.lines(),
        (std::vector<std::string> { "2: began 10 20", "2: moved 30 40", "3: ended 30 40", "5: began 1 2",
            "5: ended 1 2", "6: key 1", "7: background", "8: foreground", "9: answer vidRequestcb [1]",
            "9: shot a.png" }));
    EXPECT_TRUE(player.isFinished());
    EXPECT_EQ(player.lastFrame(), 9u);
    EXPECT_FALSE(player.hasQuit());
}

TEST(ScriptPlayer, QuitStopsAtItsFrameAndSkipsWhatFollows)
{
    ScriptPlayer player = playerFor("at 4 shot before.png\nat 4 quit\nat 4 shot after.png\nat 9 tap 1 1\n");
    EXPECT_TRUE(player.hasQuit());
    test::RecordingScriptActions actions;
    EXPECT_EQ(playUpTo(player, actions, 20), 4);
    EXPECT_EQ(actions.lines(), std::vector<std::string> { "4: shot before.png" });
    EXPECT_TRUE(player.isFinished());
}

TEST(ScriptPlayer, AFrameSkippedByTheCallerStillGetsItsCommands)
{
    ScriptPlayer player = playerFor("at 3 tap 1 1\n");
    test::RecordingScriptActions actions;
    actions.atFrame(10);
    EXPECT_FALSE(player.playFrame(10, actions));
    EXPECT_EQ(actions.lines().size(), 2u);
}

TEST(ScriptPlayer, AnEmptyScriptHasNoLastFrame)
{
    ScriptPlayer player;
    // An empty optional keeps "no commands" apart from a script whose last command is at frame 0.
    EXPECT_EQ(player.lastFrame(), std::nullopt);
    EXPECT_TRUE(player.isFinished());
}

} // namespace
} // namespace yb

#include "ScriptParser.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptPad, ButtonsTheStickAndTheUnplugAreCommands)
{
    const ScriptParser::Result result = ScriptParser::parse("at 1 pad a\n"
                                                            "at 2 pad start   # pause\n"
                                                            "at 3 pad left\n"
                                                            "at 4 pad axis -0.75 1\n"
                                                            "at 5 pad unplug\n");
    ASSERT_FALSE(result.error) << result.error->describe("test");
    ASSERT_EQ(result.commands.size(), 5u);
    EXPECT_EQ(result.commands[0].kind, Kind::Pad);
    EXPECT_EQ(result.commands[0].padButton, PadButton::A);
    EXPECT_EQ(result.commands[1].padButton, PadButton::Start);
    EXPECT_EQ(result.commands[2].padButton, PadButton::Left);
    EXPECT_EQ(result.commands[3].kind, Kind::PadAxis);
    EXPECT_EQ(result.commands[3].stick, Vec2(-0.75f, 1));
    EXPECT_EQ(result.commands[4].kind, Kind::PadUnplug);
}

TEST(ScriptPad, MalformedLinesAreRefused)
{
    const std::pair<const char*, const char*> table[] = {
        { "at 1 pad", "takes a button name" },
        { "at 1 pad z", "unknown pad button 'z'" },
        { "at 1 pad a b", "takes a button name" },
        { "at 1 pad axis 0.5", "from -1 to 1" },
        { "at 1 pad axis 1.5 0", "from -1 to 1" },
        { "at 1 pad axis nan 0", "from -1 to 1" },
        { "at 1 pad axis 0 0 0", "from -1 to 1" },
        { "at 1 pad unplug now", "takes a button name" },
    };
    for (const auto& [line, reason] : table) {
        const ScriptParser::Result result = ScriptParser::parse(line);
        ASSERT_TRUE(result.error) << line;
        EXPECT_NE(result.error->reason.find(reason), std::string::npos) << line << ": " << result.error->reason;
    }
}

} // namespace
} // namespace yb

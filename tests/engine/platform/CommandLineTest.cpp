#include "CommandLine.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryRunOption)
{
    const CommandLine line = CommandLine::parse(
        { "--headless", "--script", "demo.script", "--frames=120", "--size", "1080x2340", "--seed", "42", "--data-dir",
            "data", "--log", "run.log", "--replay", "game.txt", "--host", "scripted", "--ranking-server", "https://rank.test/api",
            "--attribution-server=http://attr.test", "--content-server", "https://cdn.test", "--demo", "--no-focus" });
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    const RunnerOptions& o = line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, std::filesystem::path("demo.script"));
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.size, std::pair(1080, 2340));
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDirectory, std::filesystem::path("data"));
    EXPECT_EQ(o.logFile, std::filesystem::path("run.log"));
    EXPECT_EQ(o.replay, std::filesystem::path("game.txt"));
    EXPECT_EQ(o.hostMode, RuntimeConfig::HostMode::Scripted);
    EXPECT_EQ(o.rankingServer, "https://rank.test/api");
    EXPECT_EQ(o.attributionServer, "http://attr.test");
    EXPECT_EQ(o.contentServer, "https://cdn.test");
    EXPECT_TRUE(o.demo);
    EXPECT_FALSE(o.focus);
}

TEST(CommandLine, DefaultsAreAWindowedRunWithNothingOverridden)
{
    const CommandLine line = CommandLine::parse({});
    ASSERT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_FALSE(line.options.headless);
    EXPECT_FALSE(line.options.frames);
    EXPECT_FALSE(line.options.size);
    EXPECT_FALSE(line.options.seed);
    EXPECT_EQ(line.options.hostMode, RuntimeConfig::HostMode::Cooperative);
    EXPECT_TRUE(line.options.focus);
    EXPECT_TRUE(line.options.rankingServer.empty());
}

// After the word "settings" nothing is interpreted. The trailing "--frames" has no value and would
// be an error for a run, yet here it is passed along as is.
TEST(CommandLine, SettingsHandsOnTheRestUntouched)
{
    const CommandLine line = CommandLine::parse({ "settings", "--data-dir", "d", "set", "k", "int", "--frames" });
    ASSERT_EQ(line.action, CommandLine::Action::Settings);
    // The parentheses are needed because the preprocessor would split the macro argument at the
    // commas inside the braces.
    EXPECT_EQ(line.settingsArgs, (Args { "--data-dir", "d", "set", "k", "int", "--frames" }));
}

TEST(CommandLine, HelpAndVersion)
{
    // Help wins even after a valid run option.
    EXPECT_EQ(CommandLine::parse({ "--frames", "3", "--help" }).action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::parse({ "-h" }).action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::parse({ "--version" }).action, CommandLine::Action::Version);
    EXPECT_NE(CommandLine::usage().find("--script FILE"), std::string::npos);
}

struct BadArgs {
    Args args;
    // A piece the message must contain, so a case can pin down the wording or just the option's
    // name.
    const char* errorPart;
};

class BadCommandLine : public ::testing::TestWithParam<BadArgs> { };

TEST_P(BadCommandLine, IsAnErrorSayingWhatIsWrong)
{
    const CommandLine line = CommandLine::parse(GetParam().args);
    ASSERT_EQ(line.action, CommandLine::Action::Error);
    EXPECT_NE(line.error.find(GetParam().errorPart), std::string::npos) << line.error;
}

// Near misses sit side by side: "--script" lacks a value while "--script=" has an empty one, and
// "0x1920" is well formed but fails the range check, unlike "1080x". 4294967296 is 2^32, one more
// than a 32-bit seed can hold.
INSTANTIATE_TEST_SUITE_P(Args, BadCommandLine,
    ::testing::Values(BadArgs { { "--fullscreen" }, "unknown argument '--fullscreen'" },
        BadArgs { { "demo.script" }, "unknown argument" }, BadArgs { { "--headless=1" }, "unknown argument" },
        BadArgs { { "--script" }, "--script needs a value" }, BadArgs { { "--script=" }, "--script takes a path" },
        BadArgs { { "--frames", "0" }, "--frames" }, BadArgs { { "--frames", "-3" }, "--frames" },
        BadArgs { { "--frames", "ten" }, "--frames" }, BadArgs { { "--size", "1080" }, "WIDTHxHEIGHT" },
        BadArgs { { "--size", "1080x" }, "WIDTHxHEIGHT" }, BadArgs { { "--size", "x1920" }, "WIDTHxHEIGHT" },
        BadArgs { { "--size", "1080X1920" }, "WIDTHxHEIGHT" }, BadArgs { { "--size", "0x1920" }, "each side" },
        BadArgs { { "--size", "100000x1920" }, "each side" }, BadArgs { { "--seed", "4294967296" }, "--seed" },
        BadArgs { { "--seed", "-1" }, "--seed" }, BadArgs { { "--host", "friendly" }, "default or scripted" },
        BadArgs { { "--ranking-server", "ftp://x" }, "http:// or https://" },
        BadArgs { { "--content-server", "file:///etc/passwd" }, "http:// or https://" }));

} // namespace
} // namespace yb

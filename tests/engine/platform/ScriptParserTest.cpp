#include "ScriptParser.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace yb {
namespace {

using Kind = ScriptCommand::Kind;

struct ValidCase {
    const char* line;
    std::uint64_t frame;
    Kind kind;
    Vec2 point;
    KeyCode key = KeyCode::Unknown;
    std::string name = {};
    std::string payload = {};
};

class ValidLine : public ::testing::TestWithParam<ValidCase> { };

TEST_P(ValidLine, ReadsAsOneCommand)
{
    const ValidCase& c = GetParam();
    const ScriptParser::Result result = ScriptParser::parse(c.line);
    ASSERT_FALSE(result.error) << result.error->describe("test");
    ASSERT_EQ(result.commands.size(), 1u);
    const ScriptCommand& command = result.commands[0];
    EXPECT_EQ(command.frame, c.frame);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.point, c.point);
    EXPECT_EQ(command.key, c.key);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.payload, c.payload);
    EXPECT_EQ(command.line, 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, ValidLine,
    ::testing::Values(ValidCase { "at 30 down 621 900        # touch began", 30, Kind::Down, { 621, 900 } },
        ValidCase { "at 35 move 400 1200", 35, Kind::Move, { 400, 1200 } },
        ValidCase { "at 40 up 400.5 -12.25", 40, Kind::Up, { 400.5f, -12.25f } },
        ValidCase { "\tat 50   tap 621 900\r", 50, Kind::Tap, { 621, 900 } },
        ValidCase { "at 60 key back", 60, Kind::Key, {}, KeyCode::Back },
        ValidCase { "at 61 key enter", 61, Kind::Key, {}, KeyCode::Enter },
        ValidCase { "at 70 background", 70, Kind::Background, {} },
        ValidCase { "at 80 foreground", 80, Kind::Foreground, {} },
        ValidCase { "at 90 answer vidRequestcb 1   # a host answer", 90, Kind::Answer, {}, KeyCode::Unknown,
            "vidRequestcb", "1" },
        ValidCase { "at 91 answer loginCb", 91, Kind::Answer, {}, KeyCode::Unknown, "loginCb", "" },
        // An answer's payload is the rest of the line as written, quotes and all.
        ValidCase { R"(at 20 answer fbLogincb 1|tok|{"id":"u-1","name":"Cy"})", 20, Kind::Answer, {}, KeyCode::Unknown,
            "fbLogincb", R"(1|tok|{"id":"u-1","name":"Cy"})" },
        // "#" starts a comment only after a blank.
        ValidCase {
            "at 21 answer cb {\"n\":\"a#b\"}\t# note", 21, Kind::Answer, {}, KeyCode::Unknown, "cb", R"({"n":"a#b"})" },
        ValidCase { "at 22 answer cb\ttwo  words \t", 22, Kind::Answer, {}, KeyCode::Unknown, "cb", "two  words" },
        ValidCase { R"(at 23 answer cb "a" b)", 23, Kind::Answer, {}, KeyCode::Unknown, "cb", R"("a" b)" },
        ValidCase { R"(at 24 answer cb "open)", 24, Kind::Answer, {}, KeyCode::Unknown, "cb", R"("open)" },
        ValidCase { R"(at 25 answer cb "a"#b)", 25, Kind::Answer, {}, KeyCode::Unknown, "cb", R"("a"#b)" },
        ValidCase { "at 26 answer cb # nothing but a comment", 26, Kind::Answer, {}, KeyCode::Unknown, "cb", "" },
        ValidCase { "at 27 answer cb#x 1", 27, Kind::Answer, {}, KeyCode::Unknown, "cb", "" },
        // A payload wholly in double quotes loses them, with \" and \\ unescaped inside.
        ValidCase { R"(at 92 answer nameCb "Ann # Lee"  # the name)", 92, Kind::Answer, {}, KeyCode::Unknown, "nameCb",
            "Ann # Lee" },
        ValidCase { R"(at 93 answer cb "say \"hi\" \\ a\b")", 93, Kind::Answer, {}, KeyCode::Unknown, "cb",
            R"(say "hi" \ a\b)" },
        ValidCase { R"(at 94 answer cb "")", 94, Kind::Answer, {}, KeyCode::Unknown, "cb", "" },
        ValidCase { R"(at 95 answer "my cb" 1)", 95, Kind::Answer, {}, KeyCode::Unknown, "my cb", "1" },
        ValidCase { "at 100 shot board.png     # screenshot", 100, Kind::Shot, {}, KeyCode::Unknown, "board.png" },
        ValidCase { "at 101 shot \"my board.png\"", 101, Kind::Shot, {}, KeyCode::Unknown, "my board.png" },
        ValidCase { "at 0 quit", 0, Kind::Quit, {} }));

// A script that must be refused, the line to be blamed, and a fragment of the reason, so that the
// rest of the wording can change freely.
struct BadCase {
    const char* script;
    int line;
    const char* reasonPart;
};

class MalformedScript : public ::testing::TestWithParam<BadCase> { };

TEST_P(MalformedScript, IsRefusedNamingTheLine)
{
    const BadCase& c = GetParam();
    const ScriptParser::Result result = ScriptParser::parse(c.script);
    ASSERT_TRUE(result.error) << c.script;
    EXPECT_TRUE(result.commands.empty());
    EXPECT_EQ(result.error->line, c.line);
    EXPECT_NE(result.error->reason.find(c.reasonPart), std::string::npos) << result.error->reason;
    // The message names the source, the line number and the line's text.
    const std::string message = result.error->describe("demo.script");
    EXPECT_NE(message.find("demo.script:" + std::to_string(c.line) + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(result.error->text), std::string::npos);
    EXPECT_FALSE(result.error->text.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, MalformedScript,
    ::testing::Values(BadCase { "tap 1 2", 1, "starts with 'at FRAME'" },
        BadCase { "# fine\n\nat 5 tap 1 2\nat", 4, "FRAME" }, BadCase { "at x tap 1 2", 1, "FRAME" },
        BadCase { "at -1 tap 1 2", 1, "FRAME" }, BadCase { "at 1.5 tap 1 2", 1, "FRAME" },
        BadCase { "at 1000000001 quit", 1, "FRAME" }, BadCase { "at 99999999999999999999999 quit", 1, "FRAME" },
        BadCase { "at 5", 1, "command must follow" }, BadCase { "at 5 jump 1 2", 1, "unknown command 'jump'" },
        BadCase { "at 5 TAP 1 2", 1, "unknown command" }, BadCase { "at 5 tap 1", 1, "takes X and Y" },
        BadCase { "at 5 tap 1 2 3", 1, "takes X and Y" }, BadCase { "at 5 down one 2", 1, "numbers" },
        BadCase { "at 5 move 1 2px", 1, "numbers" }, BadCase { "at 5 up nan 2", 1, "numbers" },
        BadCase { "at 5 tap inf 2", 1, "numbers" }, BadCase { "at 5 tap 1e7 2", 1, "out of range" },
        BadCase { "at 5 key", 1, "one key name" }, BadCase { "at 5 key escape", 1, "unknown key" },
        BadCase { "at 5 key back now", 1, "one key name" }, BadCase { "at 5 background now", 1, "no arguments" },
        BadCase { "at 5 foreground 1", 1, "no arguments" }, BadCase { "at 5 quit now", 1, "no arguments" },
        BadCase { "at 5 answer", 1, "callback name" }, BadCase { "at 5 answer \"\"", 1, "callback name" },
        BadCase { "at 5 shot", 1, "one file name" }, BadCase { "at 5 shot a.png b.png", 1, "one file name" },
        BadCase { "at 5 answer \"cb open", 1, "unterminated quote" },
        BadCase { "at 5 shot \"open.png", 1, "unterminated quote" },
        BadCase { "at 10 tap 1 2\nat 9 tap 1 2", 2, "comes before" }));

TEST(ScriptParser, CommentsAndBlankLinesAreSkippedAndLinesNumbered)
{
    const ScriptParser::Result result = ScriptParser::parse("# a script\n\n   \nat 3 tap 1 2\n# more\nat 3 quit\n");
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(result.commands[0].line, 4);
    EXPECT_EQ(result.commands[1].line, 6);
    EXPECT_TRUE(ScriptParser::parse("").commands.empty());
}

TEST(ScriptParser, FilesThatCannotBeReadAreRefused)
{
    yb::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const ScriptParser::Result missing = ScriptParser::parseFile(dir.path() / "missing.script");
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->describe("missing.script"), "missing.script: not a readable file");
    EXPECT_TRUE(ScriptParser::parseFile(dir.path()).error);

    const std::filesystem::path file = dir.path() / "ok.script";
    std::ofstream(file) << "at 1 tap 2 3\n";
    const ScriptParser::Result result = ScriptParser::parseFile(file);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.commands.size(), 1u);
}

} // namespace
} // namespace yb

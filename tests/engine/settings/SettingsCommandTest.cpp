#include "support/TempDir.h"

#include "settings/SettingsStore.h"
#include "settings/cli/SettingsCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace yb {
namespace {

namespace fs = std::filesystem;

// One entry per line as key, type and value with tabs between, sorted by key. It is also the
// expected final state of every case that must leave the store alone.
const std::string seededDump = "coins\tint\t5\nname\ttext\tAnn Lee\nsound\tbool\ttrue\n";

struct CommandCase {
    const char* name;
    std::vector<std::string> args; // after "--data-dir DIR"
    int exitCode;
    std::string out;
    // Only whether something was written to the error stream is compared, not its wording. A
    // missing key is the case that fails without a message.
    bool errorMessage;
    std::string dumpAfter;
};

class SettingsCommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override
    {
        // The store is destroyed at the end of SetUp, which saves these values before the command
        // opens the same directory.
        auto store = SettingsStore::open(m_temp.path());
        store->setInt("coins", 5);
        store->setBool("sound", true);
        store->setText("name", "Ann Lee");
    }

    int run(std::vector<std::string> args)
    {
        // Cleared so that a second run in the same test is judged by its own output.
        m_out.str({});
        m_err.str({});
        return runSettingsCommand(args, m_out, m_err);
    }

    int runInStore(const std::vector<std::string>& args)
    {
        std::vector<std::string> full = { "--data-dir", m_temp.path().string() };
        full.insert(full.end(), args.begin(), args.end());
        return run(full);
    }

    [[nodiscard]] std::string dump()
    {
        // Uses streams of its own, so the output of the command under test stays as it was.
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runSettingsCommand({ "--data-dir", m_temp.path().string(), "dump" }, out, err), 0) << err.str();
        return out.str();
    }

    test::TempDir m_temp;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_P(SettingsCommandTest, ExitCodeOutputAndStore)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(runInStore(c.args), c.exitCode);
    EXPECT_EQ(m_out.str(), c.out);
    EXPECT_EQ(!m_err.str().empty(), c.errorMessage) << m_err.str();
    EXPECT_EQ(dump(), c.dumpAfter);
}

// The range cases sit on the edge: -2147483648 is the lowest 32-bit int and is accepted,
// 2147483648 is one above the highest and is refused. In the escape case the stored text holds a
// real tab, a line break and one backslash; dump prints them as \t, \n and \\, so an entry stays
// on one line with its columns intact. "best" sorts before "coins", so its line goes in front of
// the seeded dump.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsCommandTest,
    ::testing::Values(CommandCase { "DumpSortedByKey", { "dump" }, 0, seededDump, false, seededDump },
        CommandCase { "GetInt", { "get", "coins" }, 0, "5\n", false, seededDump },
        CommandCase { "GetBool", { "get", "sound" }, 0, "true\n", false, seededDump },
        CommandCase { "GetText", { "get", "name" }, 0, "Ann Lee\n", false, seededDump },
        CommandCase { "GetMissing", { "get", "nothing" }, 1, "", false, seededDump },
        CommandCase { "SetInt", { "set", "coins", "int", "-2147483648" }, 0, "", false,
            "coins\tint\t-2147483648\nname\ttext\tAnn Lee\nsound\tbool\ttrue\n" },
        CommandCase { "SetBoolFromZero", { "set", "sound", "bool", "0" }, 0, "", false,
            "coins\tint\t5\nname\ttext\tAnn Lee\nsound\tbool\tfalse\n" },
        CommandCase { "SetNewText", { "set", "best", "text", "a b" }, 0, "", false, "best\ttext\ta b\n" + seededDump },
        CommandCase { "SetChangesType", { "set", "coins", "text", "many" }, 0, "", false,
            "coins\ttext\tmany\nname\ttext\tAnn Lee\nsound\tbool\ttrue\n" },
        CommandCase { "DumpEscapesLineBreaks", { "set", "name", "text", "a\tb\nc\\" }, 0, "", false,
            "coins\tint\t5\nname\ttext\ta\\tb\\nc\\\\\nsound\tbool\ttrue\n" },
        CommandCase { "UnknownType", { "set", "coins", "float", "1.5" }, 2, "", true, seededDump },
        CommandCase { "IntOutOfRange", { "set", "coins", "int", "2147483648" }, 2, "", true, seededDump },
        CommandCase { "IntNotANumber", { "set", "coins", "int", "12abc" }, 2, "", true, seededDump },
        CommandCase { "IntEmpty", { "set", "coins", "int", "" }, 2, "", true, seededDump },
        CommandCase { "BoolNotABool", { "set", "sound", "bool", "yes" }, 2, "", true, seededDump },
        CommandCase { "NoCommand", {}, 2, "", true, seededDump },
        CommandCase { "UnknownCommand", { "erase", "coins" }, 2, "", true, seededDump },
        CommandCase { "GetWithoutKey", { "get" }, 2, "", true, seededDump },
        CommandCase { "GetEmptyKey", { "get", "" }, 2, "", true, seededDump },
        CommandCase { "SetWithoutValue", { "set", "coins", "int" }, 2, "", true, seededDump },
        CommandCase { "DumpWithExtraWord", { "dump", "coins" }, 2, "", true, seededDump }),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(SettingsCommandTest, DataDirWithoutAValueIsBadUsage)
{
    EXPECT_EQ(run({ "--data-dir" }), 2);
    EXPECT_NE(m_err.str().find("usage:"), std::string::npos);
}

TEST_F(SettingsCommandTest, AnUnusableDataDirFailsRatherThanPretending)
{
    const fs::path blocker = m_temp.path() / "file";
    // The temporary stream closes at the end of the statement, leaving a regular file where a
    // directory is needed.
    std::ofstream(blocker) << "x";
    EXPECT_EQ(run({ "--data-dir", blocker.string(), "set", "coins", "int", "1" }), 3);
    EXPECT_FALSE(m_err.str().empty());
    // Reading must give 3 as well; 1 would claim that the store was read and the key was absent.
    EXPECT_EQ(run({ "--data-dir", blocker.string(), "get", "coins" }), 3);
}

TEST_F(SettingsCommandTest, WithoutDataDirTheXdgDataHomeIsUsed)
{
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv() may invalidate the pointer that getenv() returned.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", m_temp.path().c_str(), 1);
    EXPECT_EQ(run({ "set", "coins", "int", "8" }), 0) << m_err.str();
    // Restored before the last check. A variable that was set but empty becomes empty again rather
    // than unset, because the test is on the pointer.
    previous ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    // The command appends a directory of its own to XDG_DATA_HOME, so the store is looked for one
    // level down.
    EXPECT_EQ(SettingsStore::open(m_temp.path() / "yarrowbit")->getInt("coins", 0), 8);
}

} // namespace
} // namespace yb

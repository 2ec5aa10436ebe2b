#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "platform/Engine.h"
#include "settings/DataDirectory.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <sys/stat.h>

namespace yb {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    // The fixture does not create this directory; opening the store has to.
    [[nodiscard]] fs::path dataDir() const { return m_temp.path() / "data"; }
    [[nodiscard]] fs::path dbFile() const { return dataDir() / "settings.db"; }
    [[nodiscard]] std::unique_ptr<SettingsStore> openStore() const { return SettingsStore::open(dataDir()); }

    /// Runs SQL on the file through a connection of its own, as another program would.
    void rawSql(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        // On success the message is still null, which sqlite3_free() accepts.
        sqlite3_free(message);
        sqlite3_close(db);
    }

    test::TempDir m_temp;
};

void put(SettingsStore& store, const std::string& key, const SettingValue& value)
{
    if (const int* number = std::get_if<int>(&value)) {
        store.setInt(key, *number);
    } else if (const bool* flag = std::get_if<bool>(&value)) {
        store.setBool(key, *flag);
    } else {
        store.setText(key, std::get<std::string>(value));
    }
}

/// The value read back with the accessor of the value's own type.
SettingValue readAs(const SettingsStore& store, const std::string& key, const SettingValue& like)
{
    // Each default differs from the value expected: -7 is not in the table, the flag is inverted
    // and the text is a marker. A lost key or a wrong type therefore cannot pass as a match.
    if (std::holds_alternative<int>(like)) {
        return store.getInt(key, -7);
    }
    if (std::holds_alternative<bool>(like)) {
        return store.getBool(key, !std::get<bool>(like));
    }
    return store.getText(key, "<default>");
}

struct RoundTrip {
    const char* name;
    std::string key;
    SettingValue value;
};

class SettingsRoundTripTest : public SettingsStoreTest, public ::testing::WithParamInterface<RoundTrip> { };

TEST_P(SettingsRoundTripTest, ReadsBackBeforeFlushAndAfterReopening)
{
    const RoundTrip& c = GetParam();
    {
        auto store = openStore();
        put(*store, c.key, c.value);
        // Nothing has been flushed yet, so this value comes from the pending writes.
        EXPECT_EQ(readAs(*store, c.key, c.value), c.value) << "pending write not visible";
        EXPECT_TRUE(store->flush());
    }
    // The first store was closed with its scope, so this one has only the file to read from.
    auto reopened = openStore();
    EXPECT_EQ(readAs(*reopened, c.key, c.value), c.value);
    const auto entry = reopened->entry(c.key);
    ASSERT_TRUE(entry.has_value());
    // The type is stored with the value; without this check an int 0 kept as another type might go
    // unnoticed.
    EXPECT_EQ(entry->type, settingTypeOf(c.value));
}

// The text with a NUL is built with its length, 3, or it would end after "a". The key and value
// made of SQL must come back unchanged, which holds only if they are treated as data. An empty key
// is valid here, although the command line refuses one.
INSTANTIATE_TEST_SUITE_P(Values, SettingsRoundTripTest,
    ::testing::Values(RoundTrip { "Zero", "coins", 0 }, RoundTrip { "IntMin", "coins", INT_MIN },
        RoundTrip { "IntMax", "coins", INT_MAX }, RoundTrip { "True", "sound", true },
        RoundTrip { "False", "sound", false }, RoundTrip { "EmptyText", "name", std::string() },
        RoundTrip { "Utf8Text", "name", std::string("Zoë 中文 €") },
        RoundTrip { "TextWithNul", "blob", std::string("a\0b", 3) },
        RoundTrip { "LargeText", "blob", std::string(5000, 'x') },
        RoundTrip { "SqlInKeyAndValue", "k'); DROP TABLE settings; --", std::string("'); DELETE FROM settings; --") },
        RoundTrip { "EmptyKey", "", 3 }),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(SettingsStoreTest, MissingKeysGiveTheCallersDefault)
{
    auto store = openStore();
    EXPECT_EQ(store->getInt("none", 42), 42);
    // Asked with both defaults, so a fixed answer of true or false would fail one of the two.
    EXPECT_TRUE(store->getBool("none", true));
    EXPECT_FALSE(store->getBool("none", false));
    EXPECT_EQ(store->getText("none", "fallback"), "fallback");
    EXPECT_FALSE(store->entry("none").has_value());
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefaultAndLogsOnce)
{
    test::LogCapture log("settings");
    auto store = openStore();
    store->setInt("coins", 5);
    store->setText("name", "7");
    EXPECT_TRUE(store->getBool("coins", true));
    EXPECT_EQ(store->getText("coins", "d"), "d");
    EXPECT_FALSE(store->getBool("coins", false));
    // Text that looks like a number is not converted.
    EXPECT_EQ(store->getInt("name", -1), -1);
    // "coins" was read with a wrong type three times, yet is logged once; "name" gets a message of
    // its own, so the limit is per key.
    EXPECT_EQ(log.count("\"coins\""), 1);
    EXPECT_EQ(log.count("\"name\""), 1);
    EXPECT_EQ(store->getInt("coins", 0), 5) << "a wrong-type read must not disturb the value";
}

TEST_F(SettingsStoreTest, ARewriteReplacesTheType)
{
    {
        auto store = openStore();
        store->setInt("level", 3);
        // Puts the int into the file first, so that the later text has to replace a stored row and
        // not just a pending one.
        EXPECT_TRUE(store->flush());
        store->setText("level", "three");
    }
    auto store = openStore();
    EXPECT_EQ(store->getText("level", ""), "three");
    EXPECT_EQ(store->getInt("level", -1), -1);
}

TEST_F(SettingsStoreTest, PendingWritesStayOutOfTheFileUntilFlush)
{
    auto writer = openStore();
    writer->setInt("coins", 1);
    EXPECT_TRUE(writer->flush());
    writer->setInt("coins", 2);
    writer->setBool("sound", true);
    EXPECT_TRUE(writer->hasPendingWrites());
    // Each openStore() here is a second store that closes at the end of its statement. It sees the
    // flushed 1 while the writer still holds 2 in memory.
    EXPECT_EQ(openStore()->getInt("coins", 0), 1);
    EXPECT_FALSE(openStore()->entry("sound").has_value());
    EXPECT_TRUE(writer->flush());
    EXPECT_FALSE(writer->hasPendingWrites());
    auto reader = openStore();
    EXPECT_EQ(reader->getInt("coins", 0), 2);
    EXPECT_TRUE(reader->getBool("sound", false));
}

TEST_F(SettingsStoreTest, DestructionFlushes)
{
    // The temporary store is destroyed at the end of the statement, with no flush() call.
    openStore()->setText("name", "Ann");
    EXPECT_EQ(openStore()->getText("name", ""), "Ann");
}

TEST_F(SettingsStoreTest, AFailedFlushReportsFalseAndKeepsTheWritesForTheNextOne)
{
    auto store = openStore();
    store->setInt("coins", 9);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's own transaction cannot
    // start writing until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        test::LogCapture log("settings");
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(log.count("cannot save"), 1);
    }
    // The failed flush must leave the value pending and readable, so that the next flush can save
    // it.
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_EQ(store->getInt("coins", 0), 9);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(openStore()->getInt("coins", 0), 9);
}

TEST_F(SettingsStoreTest, EntriesMergePendingAndStoredSortedByKey)
{
    auto store = openStore();
    store->setInt("b", 1);
    store->setText("d", "old");
    EXPECT_TRUE(store->flush());
    // After these writes "b" is only in the file, "a" and "c" are only pending, and "d" is in
    // both, where the pending "new" must win and appear once.
    store->setBool("a", true);
    store->setText("d", "new");
    store->setInt("c", -4);
    const std::vector<SettingsStore::Entry> entries = store->entries();
    // Stops the test on a wrong size, because the loop below indexes entries by the expected
    // count.
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<std::tuple<std::string, SettingType, std::string>> expected
        = { { "a", SettingType::Bool, "true" }, { "b", SettingType::Int, "1" }, { "c", SettingType::Int, "-4" },
              { "d", SettingType::Text, "new" } };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tie(entries[i].key, entries[i].type, entries[i].value), expected[i]);
    }
}

TEST_F(SettingsStoreTest, RowsThatAreNotOurKindsAreIgnoredButKept)
{
    openStore()->setInt("good", 7);
    // Each row breaks a different rule: a number too large for int, a bool that is 2, a quoted
    // number stored as text, an unknown type, bytes in place of text, and NULL.
    rawSql("INSERT INTO settings VALUES ('big', 'int', 5000000000), ('two', 'bool', 2), ('quoted', 'int', '12'),"
           " ('alien', 'float', 1.5), ('bytes', 'text', x'00ff'), ('nothing', 'int', NULL)");
    // Set up after the first store is gone, so only messages from the second open onwards are
    // counted.
    test::LogCapture log("settings");
    {
        auto store = openStore();
        EXPECT_EQ(log.count("ignoring"), 6);
        EXPECT_EQ(store->getInt("good", 0), 7);
        EXPECT_EQ(store->getInt("big", -1), -1);
        EXPECT_TRUE(store->getBool("two", true));
        EXPECT_EQ(store->getInt("quoted", -1), -1);
        EXPECT_EQ(store->getText("bytes", "d"), "d");
        ASSERT_EQ(store->entries().size(), 1u);
        // Writing to a key whose row was ignored must replace that row.
        store->setInt("big", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // One good row and the six foreign ones. "big" was overwritten in place, so the total stays at
    // 7. The rows are counted with plain SQL because entries() leaves ignored ones out.
    EXPECT_EQ(sqlite3_column_int(count, 0), 7) << "foreign rows must survive";
    sqlite3_finalize(count);
    sqlite3_close(db);
    EXPECT_EQ(openStore()->getInt("big", 0), 1);
}

mode_t permissions(const fs::path& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Drops the file type bits and keeps the permissions along with the set-id and sticky bits.
    return status.st_mode & 07777;
}

TEST_F(SettingsStoreTest, TheDirectoryAndFilesArePrivateWhateverTheUmask)
{
    // With an empty umask nothing is masked out, so the modes found below come from the store
    // alone. The umask belongs to the whole process and is put back at the end.
    const mode_t previous = ::umask(0);
    // Two levels are missing here, so open() has to create the parent as well.
    const fs::path nested = dataDir() / "deeper";
    auto store = SettingsStore::open(nested);
    store->setInt("coins", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(permissions(nested), 0700u);
    EXPECT_EQ(permissions(nested / "settings.db"), 0600u);
    // The log's presence depends on SQLite's state at this moment, so it is checked only if it
    // exists.
    if (fs::exists(nested / "settings.db-wal")) {
        EXPECT_EQ(permissions(nested / "settings.db-wal"), 0600u);
    }
    ::umask(previous);
}

TEST_F(SettingsStoreTest, AnExistingFileOpenToOthersIsNarrowed)
{
    openStore()->setInt("coins", 1);
    ASSERT_EQ(::chmod(dbFile().c_str(), 0644), 0);
    // Opening the store is enough to narrow the mode from 0644 to 0600.
    EXPECT_EQ(openStore()->getInt("coins", 0), 1);
    EXPECT_EQ(permissions(dbFile()), 0600u);
}

TEST_F(SettingsStoreTest, WithNoUsableDirectoryTheStoreLivesInMemory)
{
    const fs::path blocker = m_temp.path() / "file";
    std::ofstream(blocker) << "not a directory";
    test::LogCapture log("settings");
    // Three ways to be unusable: the path is a regular file, it lies below a regular file, or it
    // is empty.
    for (const fs::path& where : { blocker, blocker / "below", fs::path() }) {
        auto store = SettingsStore::open(where);
        EXPECT_FALSE(store->isPersistent()) << where;
        store->setInt("coins", 3);
        EXPECT_EQ(store->getInt("coins", 0), 3);
        // Without a file flush() still reports success, so callers need isPersistent() to learn
        // that nothing will outlast the process.
        EXPECT_TRUE(store->flush());
    }
    // One message for each of the three stores opened.
    EXPECT_EQ(log.count("in memory only"), 3);
}

TEST_F(SettingsStoreTest, TheCurrentStoreWorksOutsideAnEngineAndIsTheEnginesInside)
{
    SettingsStore::current().setInt("coins", 2);
    {
        test::LogCapture log("settings");
        EXPECT_EQ(SettingsStore::current().getInt("coins", 0), 2);
        EXPECT_FALSE(SettingsStore::current().isPersistent());
        EXPECT_EQ(log.count("in memory only"), 0) << "logged when first made, not on every use";
    }
    {
        EngineConfig config;
        config.runtime.dataDirectory = dataDir();
        Engine engine(std::move(config));
        EXPECT_EQ(&SettingsStore::current(), &engine.settings());
        EXPECT_TRUE(SettingsStore::current().isPersistent());
        SettingsStore::current().setInt("coins", 5);
    }
    EXPECT_EQ(openStore()->getInt("coins", 0), 5) << "ending the engine must flush its store";
    EXPECT_EQ(SettingsStore::current().getInt("coins", 0), 2) << "the store outside the engine again";
}

struct DataHomeCase {
    const char* name;
    // No value means the variable is unset, which is a different case from being set to an empty
    // string.
    std::optional<std::string> xdgDataHome;
    std::string home;
    std::string expected;
};

class DefaultDataDirectoryTest : public ::testing::TestWithParam<DataHomeCase> {
protected:
    void SetUp() override
    {
        m_savedXdg = saved("XDG_DATA_HOME");
        m_savedHome = saved("HOME");
    }
    void TearDown() override
    {
        // Runs even after a failed check, so a changed HOME does not leak into later tests.
        restore("XDG_DATA_HOME", m_savedXdg);
        restore("HOME", m_savedHome);
    }

private:
    static std::optional<std::string> saved(const char* name)
    {
        const char* value = std::getenv(name);
        // Keeps a copy, since the test goes on to change the same variables.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

    std::optional<std::string> m_savedXdg;
    std::optional<std::string> m_savedHome;
};

TEST_P(DefaultDataDirectoryTest, FollowsTheXdgRules)
{
    const DataHomeCase& c = GetParam();
    c.xdgDataHome ? ::setenv("XDG_DATA_HOME", c.xdgDataHome->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home.c_str(), 1);
    EXPECT_EQ(defaultDataDirectory(), fs::path(c.expected));
}

// Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
// .local/share under HOME, and the program's own directory name is appended either way.
INSTANTIATE_TEST_SUITE_P(Environment, DefaultDataDirectoryTest,
    ::testing::Values(DataHomeCase { "XdgSet", "/x/data", "/home/u", "/x/data/yarrowbit" },
        DataHomeCase { "XdgUnset", std::nullopt, "/home/u", "/home/u/.local/share/yarrowbit" },
        DataHomeCase { "XdgEmpty", "", "/home/u", "/home/u/.local/share/yarrowbit" },
        DataHomeCase { "XdgRelative", "data", "/home/u", "/home/u/.local/share/yarrowbit" }),
    [](const auto& testCase) { return testCase.param.name; });

} // namespace
} // namespace yb

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace yb {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> damagedCopies(const fs::path& directory)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // SQLite's side files share the prefix of their database; counting them would make one
        // damaged file look like several.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("settings.db.damaged-") && !companion) {
            found.push_back(entry.path());
        }
    }
    return found;
}

void rawSql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

/// Writes a real store with enough rows to span several pages, then spoils the
/// middle of its second page.
void corruptAPage(const fs::path& directory)
{
    {
        // The inner scope closes the store before its file is read back as bytes.
        auto store = SettingsStore::open(directory);
        for (int i = 0; i < 200; ++i) {
            store->setText("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    const fs::path file = directory / "settings.db";
    std::string bytes = readBytes(file);
    // 200 values of 100 bytes come to at least 20,000 bytes, well above the 12,288 asked for here,
    // so the bytes overwritten below lie inside the file.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // The second page's header and cell pointers.
    std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 64, '\xa5');
    writeBytes(file, bytes);
}

struct Damage {
    const char* name;
    // A plain function pointer is enough: corruptAPage and the lambdas without captures both
    // convert to it.
    void (*spoil)(const fs::path& directory);
};

class SettingsDamageTest : public ::testing::TestWithParam<Damage> {
protected:
    [[nodiscard]] fs::path dbFile() const { return m_temp.path() / "settings.db"; }

    test::TempDir m_temp;
};

TEST_P(SettingsDamageTest, TheFileIsKeptAsideAndAFreshStoreStarts)
{
    GetParam().spoil(m_temp.path());
    // Taken after the damage and before the open, because opening moves the file away.
    const std::string original = readBytes(dbFile());
    {
        // Has to exist before open(), which is where the damage is reported.
        test::LogCapture log("settings");
        auto store = SettingsStore::open(m_temp.path());
        EXPECT_EQ(log.count("damaged"), 1);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->entries().empty());
        store->setInt("coins", 4);
    }
    const std::vector<fs::path> copies = damagedCopies(m_temp.path());
    ASSERT_EQ(copies.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
    EXPECT_TRUE(readBytes(copies.front()) == original) << "the damaged file must be kept as it was";
    auto reopened = SettingsStore::open(m_temp.path());
    EXPECT_EQ(reopened->getInt("coins", 0), 4);
    // Opening the healthy replacement must not set another copy aside.
    EXPECT_EQ(damagedCopies(m_temp.path()).size(), 1u);
}

TEST_P(SettingsDamageTest, ASecondDamageInTheSameSecondKeepsBothCopies)
{
    GetParam().spoil(m_temp.path());
    (void)SettingsStore::open(m_temp.path());
    // The store opened above was destroyed within its own statement, so this overwrites a closed
    // database. The second open follows at once, and its copy must not take the name of the first.
    writeBytes(dbFile(), "second damaged file, not a database either");
    (void)SettingsStore::open(m_temp.path());
    EXPECT_EQ(damagedCopies(m_temp.path()).size(), 2u);
}

// The header literal contains a NUL, so its length is passed explicitly: 15 characters, the NUL,
// \x10 and the closing NUL make 18 bytes, far short of SQLite's 100-byte header. ForeignTable is a
// valid database, but its settings table has other columns, and it has to be treated like damage.
INSTANTIATE_TEST_SUITE_P(Kinds, SettingsDamageTest,
    ::testing::Values(
        Damage { "NotADatabase",
            [](const fs::path& d) { writeBytes(d / "settings.db", std::string(3000, 'j') + "unrelated text"); } },
        Damage { "TruncatedHeader",
            [](const fs::path& d) { writeBytes(d / "settings.db", std::string("SQLite format 3\0\x10", 18)); } },
        Damage { "CorruptPage", corruptAPage },
        Damage { "ForeignTable",
            [](const fs::path& d) {
                rawSql(d / "settings.db", "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2)");
            } }),
    [](const auto& testCase) { return testCase.param.name; });

TEST(SettingsDamageCompanionTest, TheWriteAheadLogMovesWithItsDamagedFile)
{
    test::TempDir temp;
    writeBytes(temp.path() / "settings.db", std::string(8192, 'g'));
    writeBytes(temp.path() / "settings.db-wal", "log of the garbage");
    auto store = SettingsStore::open(temp.path());
    EXPECT_TRUE(store->isPersistent());
    store->setInt("coins", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_NE(readBytes(temp.path() / "settings.db-wal"), "log of the garbage");
    const std::vector<fs::path> copies = damagedCopies(temp.path());
    ASSERT_EQ(copies.size(), 1u);
    fs::path log = copies.front();
    log += "-wal";
    EXPECT_EQ(readBytes(log), "log of the garbage");
}

} // namespace
} // namespace yb

#include "support/TempDir.h"

#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

namespace yb {
namespace {

using Creation = SqliteConnection::Creation;

/// A connection to a fresh file with one table of two rows.
class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_connection.open(file()), SQLITE_OK);
        ASSERT_EQ(m_connection.exec("CREATE TABLE t (k TEXT PRIMARY KEY, n INTEGER);"
                                    "INSERT INTO t VALUES ('a', 1), ('b', 2)"),
            SQLITE_OK)
            << m_connection.errorMessage();
    }

    [[nodiscard]] std::string file() const { return (m_directory.path() / "test.db").string(); }

    test::TempDir m_directory;
    SqliteConnection m_connection;
};

TEST_F(SqliteTest, BindsStepsAndReadsBackEveryByte)
{
    SqliteStatement statement;
    ASSERT_EQ(m_connection.prepare("SELECT $2, $1, ?3", statement), SQLITE_OK);
    EXPECT_EQ(statement.parameterCount(), 3);
    EXPECT_EQ(statement.parameterName(1), "$2");
    EXPECT_EQ(statement.parameterName(2), "$1");
    EXPECT_EQ(statement.parameterName(3), "?3");

    const std::string zeroInside("x\0y", 3);
    ASSERT_EQ(statement.bindText(1, zeroInside), SQLITE_OK);
    ASSERT_EQ(statement.bindInt(2, -(std::int64_t(1) << 40)), SQLITE_OK);
    ASSERT_EQ(statement.step(), SQLITE_ROW);
    EXPECT_EQ(statement.columnCount(), 3);
    EXPECT_EQ(statement.columnText(0), zeroInside);
    EXPECT_EQ(statement.columnInt(1), -(std::int64_t(1) << 40));
    EXPECT_EQ(statement.columnType(2), SQLITE_NULL) << "an unbound parameter is null";
    EXPECT_EQ(statement.step(), SQLITE_DONE);

    statement.reset();
    ASSERT_EQ(statement.step(), SQLITE_ROW);
    EXPECT_EQ(statement.columnType(0), SQLITE_NULL) << "reset clears the bindings";
}

TEST_F(SqliteTest, ChangesCountsTheRowsOfTheLastWrite)
{
    SqliteStatement update;
    ASSERT_EQ(
        m_connection.prepare("UPDATE t SET n = n + 1 WHERE n >= ?1", update, SqliteConnection::Reuse::Once), SQLITE_OK);
    ASSERT_EQ(update.bindInt(1, 0), SQLITE_OK);
    ASSERT_EQ(update.step(), SQLITE_DONE);
    EXPECT_EQ(m_connection.changes(), 2);
}

TEST_F(SqliteTest, FailuresAnswerACodeAndTheirWords)
{
    SqliteStatement statement;
    EXPECT_EQ(m_connection.prepare("SELEC 1", statement), SQLITE_ERROR);
    EXPECT_NE(m_connection.errorMessage().find("syntax error"), std::string::npos) << m_connection.errorMessage();
    EXPECT_EQ(statement.step(), SQLITE_MISUSE) << "a failed preparation leaves no statement";
    EXPECT_EQ(statement.bindInt(1, 1), SQLITE_MISUSE);

    EXPECT_EQ(m_connection.exec("INSERT INTO t VALUES ('a', 3)"), SQLITE_CONSTRAINT_PRIMARYKEY)
        << "extended codes are on";
    EXPECT_NE(m_connection.errorMessage().find("UNIQUE"), std::string::npos) << m_connection.errorMessage();

    SqliteConnection missing;
    EXPECT_EQ(missing.exec("SELECT 1"), SQLITE_MISUSE) << "nothing open yet";
    EXPECT_EQ(missing.errorMessage(), "bad parameter or other API misuse");
    EXPECT_EQ(missing.open((m_directory.path() / "absent.db").string(), Creation::ExistingOnly), SQLITE_CANTOPEN);
    EXPECT_EQ(missing.errorMessage(), "unable to open database file");
}

TEST_F(SqliteTest, AnotherConnectionsWriteLockAnswersBusyUntilItIsLetGo)
{
    SqliteConnection other;
    ASSERT_EQ(other.open(file(), Creation::ExistingOnly), SQLITE_OK);
    other.setBusyTimeout(20);
    ASSERT_EQ(m_connection.exec("BEGIN IMMEDIATE"), SQLITE_OK);

    EXPECT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_BUSY);
    EXPECT_EQ(other.errorMessage(), "database is locked");
    EXPECT_FALSE(other.inTransaction());

    ASSERT_EQ(m_connection.exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_TRUE(other.inTransaction());
}

TEST_F(SqliteTest, TheBusyTimeoutWaitsOutALockLetGoMeanwhile)
{
    SqliteConnection other;
    ASSERT_EQ(other.open(file(), Creation::ExistingOnly), SQLITE_OK);
    other.setBusyTimeout(60000);
    ASSERT_EQ(m_connection.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    std::thread holder([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(m_connection.exec("COMMIT"), SQLITE_OK);
    });
    EXPECT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK) << other.errorMessage();
    holder.join();
}

} // namespace
} // namespace yb

#include "sqlite/SqliteConnection.h"

#include <sqlite3.h>

namespace yb {

SqliteConnection::SqliteConnection()
    : m_openResult(SQLITE_MISUSE)
{
}

void SqliteConnection::Closer::operator()(sqlite3* database) const
{
    sqlite3_close_v2(database);
}

int SqliteConnection::open(const std::string& name, Creation creation)
{
    sqlite3* database = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (creation == Creation::IfMissing) {
        flags |= SQLITE_OPEN_CREATE;
    }
    m_openResult = sqlite3_open_v2(name.c_str(), &database, flags, nullptr);
    // SQLite hands out a handle even on failure, so that the message can be read.
    m_database.reset(database);
    if (database) {
        sqlite3_extended_result_codes(database, 1);
    }
    return m_openResult;
}

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    if (m_database) {
        sqlite3_busy_timeout(m_database.get(), milliseconds);
    }
}

void SqliteConnection::distrustSchema()
{
    if (m_database) {
        sqlite3_db_config(m_database.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_database.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    }
}

void SqliteConnection::closeAsFound()
{
    if (m_database) {
        sqlite3_db_config(m_database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    m_database.reset();
    m_openResult = SQLITE_MISUSE;
}

int SqliteConnection::exec(const char* sql)
{
    if (!m_database) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(m_database.get(), sql, nullptr, nullptr, nullptr);
}

int SqliteConnection::prepare(std::string_view sql, SqliteStatement& statement, Reuse reuse)
{
    if (!m_database) {
        return SQLITE_MISUSE;
    }
    sqlite3_stmt* compiled = nullptr;
    const unsigned flags = reuse == Reuse::Many ? SQLITE_PREPARE_PERSISTENT : 0;
    // An empty view may carry no pointer at all; SQLite wants one.
    const char* text = sql.empty() ? "" : sql.data();
    const int result
        = sqlite3_prepare_v3(m_database.get(), text, static_cast<int>(sql.size()), flags, &compiled, nullptr);
    statement = SqliteStatement(compiled);
    return result;
}

bool SqliteConnection::inTransaction() const
{
    return m_database && sqlite3_get_autocommit(m_database.get()) == 0;
}

std::int64_t SqliteConnection::changes() const
{
    return m_database ? sqlite3_changes64(m_database.get()) : 0;
}

std::string SqliteConnection::errorMessage() const
{
    return m_database ? sqlite3_errmsg(m_database.get()) : sqlite3_errstr(m_openResult);
}

} // namespace yb

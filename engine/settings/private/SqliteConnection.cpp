#include "SqliteConnection.h"

#include <sqlite3.h>

namespace yb {

void SqliteConnection::Closer::operator()(sqlite3* database) const
{
    sqlite3_close_v2(database);
}

int SqliteConnection::open(const std::string& name)
{
    sqlite3* database = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(name.c_str(), &database, flags, nullptr);
    // SQLite hands out a handle even on failure, so that the message can be read.
    m_database.reset(database);
    if (database) {
        sqlite3_extended_result_codes(database, 1);
    }
    return result;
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
}

int SqliteConnection::exec(const char* sql)
{
    if (!m_database) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(m_database.get(), sql, nullptr, nullptr, nullptr);
}

int SqliteConnection::prepare(const char* sql, SqliteStatement& statement)
{
    if (!m_database) {
        return SQLITE_MISUSE;
    }
    sqlite3_stmt* compiled = nullptr;
    const int result = sqlite3_prepare_v3(m_database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &compiled, nullptr);
    statement = SqliteStatement(compiled);
    return result;
}

bool SqliteConnection::inTransaction() const
{
    return m_database && sqlite3_get_autocommit(m_database.get()) == 0;
}

std::string SqliteConnection::errorMessage() const
{
    return m_database ? sqlite3_errmsg(m_database.get()) : "no connection";
}

} // namespace yb

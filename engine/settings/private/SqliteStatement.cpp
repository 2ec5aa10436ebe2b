#include "SqliteStatement.h"

#include <sqlite3.h>

namespace yb {

SqliteStatement::SqliteStatement(sqlite3_stmt* statement)
    : m_statement(statement)
{
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

int SqliteStatement::bindInt(int index, std::int64_t value)
{
    if (!m_statement) {
        return SQLITE_MISUSE;
    }
    return sqlite3_bind_int64(m_statement.get(), index, value);
}

int SqliteStatement::bindText(int index, std::string_view value)
{
    if (!m_statement) {
        return SQLITE_MISUSE;
    }
    return sqlite3_bind_text64(m_statement.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::step()
{
    if (!m_statement) {
        return SQLITE_MISUSE;
    }
    return sqlite3_step(m_statement.get());
}

void SqliteStatement::reset()
{
    if (m_statement) {
        sqlite3_reset(m_statement.get());
        sqlite3_clear_bindings(m_statement.get());
    }
}

int SqliteStatement::columnType(int column) const
{
    return m_statement ? sqlite3_column_type(m_statement.get(), column) : SQLITE_NULL;
}

std::int64_t SqliteStatement::columnInt(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement.get(), column) : 0;
}

std::string SqliteStatement::columnText(int column) const
{
    if (!m_statement) {
        return {};
    }
    // Bytes after the text pointer so that embedded NULs survive.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

} // namespace yb

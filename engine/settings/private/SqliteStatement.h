#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace yb {

/// A prepared SQLite statement, finalized when it goes. Internal to the
/// settings module. Calls on an empty statement report SQLITE_MISUSE.
class SqliteStatement {
public:
    SqliteStatement() = default;
    /// Takes ownership of the statement.
    explicit SqliteStatement(sqlite3_stmt* statement);

    /// Bind by 1-based index; the text is copied, so it need not outlive the call.
    [[nodiscard]] int bindInt(int index, std::int64_t value);
    [[nodiscard]] int bindText(int index, std::string_view value);

    /// SQLITE_ROW, SQLITE_DONE or an error code.
    [[nodiscard]] int step();
    /// Makes the statement ready to run again, with its bindings cleared.
    void reset();

    /// Column accessors for the current row, 0-based.
    [[nodiscard]] int columnType(int column) const;
    [[nodiscard]] std::int64_t columnInt(int column) const;
    [[nodiscard]] std::string columnText(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

} // namespace yb

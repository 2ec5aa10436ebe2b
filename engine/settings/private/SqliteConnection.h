#pragma once

#include "SqliteStatement.h"

#include <memory>
#include <string>

struct sqlite3;

namespace yb {

/// One SQLite connection, closed when it goes. Internal to the settings
/// module; results are SQLite's own codes (extended codes on).
class SqliteConnection {
public:
    /// Opens (creating if needed) the database file, or ":memory:".
    [[nodiscard]] int open(const std::string& name);
    /// Closes without folding the write-ahead log into the file, which leaves
    /// a damaged database and its log as they were found.
    void closeAsFound();
    [[nodiscard]] bool isOpen() const { return m_database != nullptr; }

    /// How long a call waits for another connection's lock before SQLITE_BUSY.
    void setBusyTimeout(int milliseconds);
    /// Keeps a tampered file's schema (triggers, views) from running
    /// functions with side effects or rewriting the schema.
    void distrustSchema();

    /// Runs SQL without parameters; any result rows are dropped.
    [[nodiscard]] int exec(const char* sql);
    /// Compiles one statement into `statement`.
    [[nodiscard]] int prepare(const char* sql, SqliteStatement& statement);

    [[nodiscard]] bool inTransaction() const;
    /// SQLite's message for the last failed call on this connection.
    [[nodiscard]] std::string errorMessage() const;

private:
    struct Closer {
        void operator()(sqlite3* database) const;
    };
    std::unique_ptr<sqlite3, Closer> m_database;
};

} // namespace yb

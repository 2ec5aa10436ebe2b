#pragma once

#include "sqlite/SqliteStatement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace yb {

/// One SQLite connection, closed when it goes. Every call answers with
/// SQLite's own result code (extended codes on) and logs nothing: the caller
/// logs with its own prefix, taking the words from errorMessage(). Used by
/// one thread at a time.
class SqliteConnection {
public:
    enum class Creation { IfMissing, ExistingOnly };
    /// Whether a statement is run many times (kept compiled) or once.
    enum class Reuse { Many, Once };

    SqliteConnection();

    /// Opens the database file (or ":memory:"), creating it only when told.
    [[nodiscard]] int open(const std::string& name, Creation creation = Creation::IfMissing);
    /// Closes without folding the write-ahead log into the file, which leaves
    /// a damaged database and its log as they were found.
    void closeAsFound();
    [[nodiscard]] bool isOpen() const { return m_database != nullptr; }

    /// How long a call waits for another connection's lock before it answers SQLITE_BUSY.
    void setBusyTimeout(int milliseconds);
    /// Keeps a tampered file's schema (triggers, views) from running
    /// functions with side effects or rewriting the schema.
    void distrustSchema();

    /// Runs SQL without parameters (several statements may follow each
    /// other); any result rows are dropped.
    [[nodiscard]] int exec(const char* sql);
    /// Compiles the first statement of `sql` into `statement`.
    [[nodiscard]] int prepare(std::string_view sql, SqliteStatement& statement, Reuse reuse = Reuse::Many);

    [[nodiscard]] bool inTransaction() const;
    /// The rows the last finished INSERT, UPDATE or DELETE changed.
    [[nodiscard]] std::int64_t changes() const;
    /// SQLite's words for the last failed call; when the open failed without
    /// a connection to ask (no memory), the words for the open's result.
    [[nodiscard]] std::string errorMessage() const;

private:
    struct Closer {
        void operator()(sqlite3* database) const;
    };
    std::unique_ptr<sqlite3, Closer> m_database;
    /// What the last open answered; misuse while none is open.
    int m_openResult;
};

} // namespace yb

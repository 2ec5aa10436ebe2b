#pragma once

#include "SqlConnection.h"

#include <array>
#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace rankd {

/// A connection to the store's SQLite file (WAL, full sync, foreign keys on)
/// with every statement prepared once.
class SqliteConnection final : public SqlConnection {
public:
    /// Opens `path`, making the file (private to the user) and the schema when
    /// missing. Null on failure (logged).
    [[nodiscard]] static std::unique_ptr<SqliteConnection> open(const std::filesystem::path& path);
    /// Takes ownership of `database`; use open().
    explicit SqliteConnection(sqlite3* database);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    [[nodiscard]] Dialect dialect() const override { return Dialect::Sqlite; }
    [[nodiscard]] std::optional<SqlResult> run(Query query, std::span<const SqlParam> params) override;
    [[nodiscard]] bool executeScript(std::string_view sql) override;
    [[nodiscard]] std::optional<SqlResult> query(std::string_view sql) override;
    [[nodiscard]] bool beginWrite() override;
    [[nodiscard]] bool commit() override;
    void rollback() override;

private:
    /// A prepared statement and, for each of its parameters, which of ours ($N → N-1) it takes.
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        std::vector<std::size_t> sources;
    };

    [[nodiscard]] bool prepareAll();
    /// Steps `statement` to its end and gives its rows; nothing on failure (logged). Leaves it reset.
    [[nodiscard]] std::optional<SqlResult> collect(sqlite3_stmt* statement);
    [[nodiscard]] bool bind(const Prepared& prepared, std::span<const SqlParam> params);
    void logError(const char* what) const;

    sqlite3* m_database;
    std::array<Prepared, RankQueries::count> m_prepared {};
};

} // namespace rankd

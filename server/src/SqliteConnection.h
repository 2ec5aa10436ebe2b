#pragma once

#include "SqlConnection.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteStatement.h"

#include <array>
#include <filesystem>
#include <memory>

namespace rankd {

/// A connection to the store's SQLite file (WAL, full sync, foreign keys on)
/// with every statement prepared once.
class SqliteConnection final : public SqlConnection {
public:
    /// Opens `path`, making the file (private to the user) and the schema when
    /// missing. Null on failure (logged).
    [[nodiscard]] static std::unique_ptr<SqliteConnection> open(const std::filesystem::path& path);
    /// Use open().
    SqliteConnection() = default;
    ~SqliteConnection() override = default;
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
        yb::SqliteStatement statement;
        std::vector<std::size_t> sources;
    };

    [[nodiscard]] bool prepareAll();
    /// Steps `statement` to its end and gives its rows; nothing on failure (logged). Leaves it reset.
    [[nodiscard]] std::optional<SqlResult> collect(yb::SqliteStatement& statement);
    [[nodiscard]] bool bind(Prepared& prepared, std::span<const SqlParam> params);
    void logError(const char* what) const;

    yb::SqliteConnection m_database;
    /// Declared after the connection, so finalized before it closes.
    std::array<Prepared, RankQueries::count> m_prepared {};
};

} // namespace rankd

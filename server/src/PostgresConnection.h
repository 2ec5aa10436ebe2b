#pragma once

#include "SqlConnection.h"

#include <memory>
#include <string>

struct pg_conn;

namespace rankd {

/// A libpq connection with every statement prepared on the server. A
/// connection that broke is reset before its next use; the statement that
/// met the break fails and is not repeated, so no report counts twice.
class PostgresConnection final : public SqlConnection {
public:
    /// Connects with `conninfo` (a "postgresql://" address; passwords come
    /// best from ~/.pgpass or PGPASSFILE) and makes the schema when
    /// `createSchema`. Null on failure (logged, without the address).
    [[nodiscard]] static std::unique_ptr<PostgresConnection> open(const std::string& conninfo, bool createSchema);
    /// Takes ownership of `connection`; use open().
    explicit PostgresConnection(pg_conn* connection);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    [[nodiscard]] Dialect dialect() const override { return Dialect::Postgres; }
    [[nodiscard]] std::optional<SqlResult> run(Query query, std::span<const SqlParam> params) override;
    [[nodiscard]] bool executeScript(std::string_view sql) override;
    [[nodiscard]] std::optional<SqlResult> query(std::string_view sql) override;
    [[nodiscard]] bool beginWrite() override;
    [[nodiscard]] bool commit() override;
    void rollback() override;

private:
    /// Sets up the session and prepares every statement; again after a reconnect.
    [[nodiscard]] bool prepareAll();
    [[nodiscard]] bool usable();
    void logError(const char* what) const;

    pg_conn* m_connection;
    bool m_inTransaction = false;
};

} // namespace rankd

#include "PostgresConnection.h"

#include "ServerLog.h"
#include "StoreSchema.h"

#include <libpq-fe.h>

#include <charconv>
#include <string_view>

namespace rankd {
namespace {

/// Frees a libpq result when it goes out of scope.
struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ResultHandle = std::unique_ptr<PGresult, ResultDeleter>;

// Derived from the enumerator's number, so prepareAll and run arrive at the same name without a
// table.
std::string statementName(Query query)
{
    return "rankd_" + std::to_string(static_cast<int>(query));
}

bool succeeded(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// PQcmdTuples gives an empty text for a command without a row count; from_chars then leaves the 0
// in place.
std::int64_t changedRows(PGresult* result)
{
    const std::string_view text = PQcmdTuples(result);
    std::int64_t changed = 0;
    std::from_chars(text.data(), text.data() + text.size(), changed);
    return changed;
}

SqlResult rowsOf(PGresult* result)
{
    SqlResult answer;
    answer.changed = changedRows(result);
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    for (int row = 0; row < rows; ++row) {
        std::vector<std::optional<std::string>>& cells = answer.rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            cells.push_back(PQgetisnull(result, row, column)
                    ? std::nullopt
                    : std::optional<std::string>(std::in_place, PQgetvalue(result, row, column),
                        static_cast<std::size_t>(PQgetlength(result, row, column))));
        }
    }
    return answer;
}

} // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::open(const std::string& conninfo, bool createSchema)
{
    auto connection = std::make_unique<PostgresConnection>(PQconnectdb(conninfo.c_str()));
    if (PQstatus(connection->m_connection) != CONNECTION_OK) {
        connection->logError("cannot connect to PostgreSQL");
        return nullptr;
    }
    if ((createSchema && !StoreSchema::bringUpToDate(*connection)) || !connection->prepareAll()) {
        return nullptr;
    }
    return connection;
}

PostgresConnection::PostgresConnection(pg_conn* connection)
    : m_connection(connection)
{
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(m_connection);
}

bool PostgresConnection::executeScript(std::string_view sql)
{
    const ResultHandle result(PQexec(m_connection, std::string(sql).c_str()));
    if (!succeeded(result.get())) {
        logError("statement failed");
        return false;
    }
    return true;
}

std::optional<SqlResult> PostgresConnection::query(std::string_view sql)
{
    const ResultHandle result(PQexec(m_connection, std::string(sql).c_str()));
    if (!succeeded(result.get())) {
        logError("statement failed");
        return std::nullopt;
    }
    return rowsOf(result.get());
}

bool PostgresConnection::prepareAll()
{
    // Every statement is planned well for any of its values: planning each
    // call anew would cost more than running most of them.
    if (!executeScript("SET plan_cache_mode = force_generic_plan")) {
        return false;
    }
    for (const Query query : RankQueries::all()) {
        const std::string text(RankQueries::text(query, Dialect::Postgres));
        const ResultHandle result(PQprepare(m_connection, statementName(query).c_str(), text.c_str(), 0, nullptr));
        if (!succeeded(result.get())) {
            logError("cannot prepare a statement");
            return false;
        }
    }
    return true;
}

// PQstatus knows only what libpq has noticed so far. A connection that dropped silently passes
// here, the statement on it fails, and a later call outside a transaction reconnects.
bool PostgresConnection::usable()
{
    if (PQstatus(m_connection) == CONNECTION_OK) {
        return true;
    }
    // A transaction that lost its connection is gone: what follows must
    // fail rather than run on a fresh connection without it.
    if (m_inTransaction) {
        return false;
    }
    logLine("store: the PostgreSQL connection broke, reconnecting");
    PQreset(m_connection);
    // Prepared statements belong to the server session, so after a reset they must all be made
    // again before run can name them.
    return PQstatus(m_connection) == CONNECTION_OK && prepareAll();
}

std::optional<SqlResult> PostgresConnection::run(Query query, std::span<const SqlParam> params)
{
    if (!usable()) {
        return std::nullopt;
    }
    // Numbers go as text; texts go with their lengths in the binary format,
    // which for the text type is the bytes themselves, so none needs a terminating zero.
    std::vector<std::string> numbers(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size());
    std::vector<int> formats(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            numbers[i] = std::to_string(*number);
            values[i] = numbers[i].c_str();
            lengths[i] = static_cast<int>(numbers[i].size());
        } else {
            const std::string_view text = std::get<std::string_view>(params[i]);
            values[i] = text.data();
            lengths[i] = static_cast<int>(text.size());
            formats[i] = 1;
        }
    }
    const ResultHandle result(PQexecPrepared(m_connection, statementName(query).c_str(),
        static_cast<int>(params.size()), values.data(), lengths.data(), formats.data(), 0));
    if (!succeeded(result.get())) {
        logError("statement failed");
        return std::nullopt;
    }
    return rowsOf(result.get());
}

bool PostgresConnection::beginWrite()
{
    m_inTransaction = usable() && executeScript("BEGIN");
    return m_inTransaction;
}

bool PostgresConnection::commit()
{
    m_inTransaction = false;
    return executeScript("COMMIT");
}

void PostgresConnection::rollback()
{
    m_inTransaction = false;
    static_cast<void>(executeScript("ROLLBACK"));
}

void PostgresConnection::logError(const char* what) const
{
    // libpq's message names the server and the failure, never the password.
    std::string message = PQerrorMessage(m_connection);
    // libpq ends its messages with a newline, which would break up the log line.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    logLine("store: %s: %s", what, message.c_str());
}

} // namespace rankd

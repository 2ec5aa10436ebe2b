#include "SqliteConnection.h"

#include "ServerLog.h"
#include "StoreSchema.h"

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rankd {
namespace {

/// Makes a missing file with owner-only permissions before SQLite opens it;
/// SQLite gives the journal files the same. An existing file is not opened
/// here: closing any descriptor of it would drop the locks that this
/// process's connections hold on it, and another process closing its last
/// connection would then take itself for the last one and remove the
/// write-ahead log from under them.
bool ensurePrivateFile(const std::filesystem::path& path)
{
    struct stat existing { };
    if (::stat(path.c_str(), &existing) == 0) {
        return true;
    }
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST) {
        logLine("store: cannot create %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return true;
}

/// The index of parameter "$N" among ours, N-1.
std::optional<std::size_t> sourceOf(const char* name)
{
    // "$2" gives 1. A nameless parameter, "$0" and "$2x" give nothing.
    if (name == nullptr || name[0] != '$') {
        return std::nullopt;
    }
    std::size_t number = 0;
    const char* end = name + std::strlen(name);
    const auto [stop, error] = std::from_chars(name + 1, end, number);
    if (error != std::errc() || stop != end || number == 0) {
        return std::nullopt;
    }
    return number - 1;
}

} // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::filesystem::path& path)
{
    if (!ensurePrivateFile(path)) {
        return nullptr;
    }
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto connection = std::make_unique<SqliteConnection>(database);
    if (opened != SQLITE_OK) {
        connection->logError("cannot open the database");
        return nullptr;
    }
    sqlite3_busy_timeout(database, 10000);
    // WAL lets readers on other connections go on while one writes; FULL
    // makes every answered report survive a power cut, not only a crash.
    if (!connection->executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON")
        || !StoreSchema::bringUpToDate(*connection) || !connection->prepareAll()) {
        return nullptr;
    }
    return connection;
}

SqliteConnection::SqliteConnection(sqlite3* database)
    : m_database(database)
{
}

SqliteConnection::~SqliteConnection()
{
    // Statements go first: sqlite3_close refuses to close a handle that still has some. Finalizing
    // a null statement does nothing, so a connection that failed halfway through opening is
    // handled too.
    for (Prepared& prepared : m_prepared) {
        sqlite3_finalize(prepared.statement);
    }
    sqlite3_close(m_database);
}

bool SqliteConnection::executeScript(std::string_view sql)
{
    if (sqlite3_exec(m_database, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError("statement failed");
        return false;
    }
    return true;
}

std::optional<SqlResult> SqliteConnection::query(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_database, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        logError("cannot prepare a statement");
        return std::nullopt;
    }
    std::optional<SqlResult> result = collect(statement);
    sqlite3_finalize(statement);
    return result;
}

bool SqliteConnection::prepareAll()
{
    for (const Query query : RankQueries::all()) {
        const std::string_view text = RankQueries::text(query, Dialect::Sqlite);
        Prepared& prepared = m_prepared[static_cast<std::size_t>(query)];
        if (sqlite3_prepare_v3(m_database, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                &prepared.statement, nullptr)
            != SQLITE_OK) {
            logError("cannot prepare a statement");
            return false;
        }
        const int count = sqlite3_bind_parameter_count(prepared.statement);
        for (int i = 1; i <= count; ++i) {
            const std::optional<std::size_t> source = sourceOf(sqlite3_bind_parameter_name(prepared.statement, i));
            if (!source) {
                logLine("store: a statement has a parameter not named $N");
                return false;
            }
            prepared.sources.push_back(*source);
        }
    }
    return true;
}

// Follows that map, so the caller passes values in $N order. Too few values are an error; extra
// ones are ignored.
bool SqliteConnection::bind(const Prepared& prepared, std::span<const SqlParam> params)
{
    for (std::size_t i = 0; i < prepared.sources.size(); ++i) {
        const std::size_t source = prepared.sources[i];
        if (source >= params.size()) {
            logLine("store: a statement got too few parameters");
            return false;
        }
        const int position = static_cast<int>(i + 1);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on the
        // caller's buffer after this call.
        const int bound = std::holds_alternative<std::int64_t>(params[source])
            ? sqlite3_bind_int64(prepared.statement, position, std::get<std::int64_t>(params[source]))
            : sqlite3_bind_text(prepared.statement, position, std::get<std::string_view>(params[source]).data(),
                static_cast<int>(std::get<std::string_view>(params[source]).size()), SQLITE_TRANSIENT);
        if (bound != SQLITE_OK) {
            logError("cannot bind a parameter");
            return false;
        }
    }
    return true;
}

std::optional<SqlResult> SqliteConnection::run(Query query, std::span<const SqlParam> params)
{
    const Prepared& prepared = m_prepared[static_cast<std::size_t>(query)];
    sqlite3_stmt* statement = prepared.statement;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!bind(prepared, params)) {
        return std::nullopt;
    }
    return collect(statement);
}

std::optional<SqlResult> SqliteConnection::collect(sqlite3_stmt* statement)
{
    SqlResult result;
    const int columns = sqlite3_column_count(statement);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::optional<std::string>>& row = result.rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.push_back(text ? std::optional<std::string>(
                              std::in_place, text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                               : std::nullopt);
        }
    }
    if (step != SQLITE_DONE) {
        logError("statement failed");
        sqlite3_reset(statement);
        return std::nullopt;
    }
    result.changed = sqlite3_changes64(m_database);
    sqlite3_reset(statement);
    return result;
}

bool SqliteConnection::beginWrite()
{
    return executeScript("BEGIN IMMEDIATE");
}

bool SqliteConnection::commit()
{
    return executeScript("COMMIT");
}

void SqliteConnection::rollback()
{
    static_cast<void>(executeScript("ROLLBACK"));
}

void SqliteConnection::logError(const char* what) const
{
    // The handle is null when SQLite could not allocate it.
    logLine("store: %s: %s", what, m_database ? sqlite3_errmsg(m_database) : "out of memory");
}

} // namespace rankd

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

/// How long a statement waits for another connection's (or process's) write lock.
constexpr int busyTimeoutMilliseconds = 10000;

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
std::optional<std::size_t> sourceOf(std::string_view name)
{
    if (name.empty() || name[0] != '$') {
        return std::nullopt;
    }
    std::size_t number = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + 1, end, number);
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
    auto connection = std::make_unique<SqliteConnection>();
    if (connection->m_database.open(path.string(), yb::SqliteConnection::Creation::ExistingOnly) != SQLITE_OK) {
        connection->logError("cannot open the database");
        return nullptr;
    }
    connection->m_database.setBusyTimeout(busyTimeoutMilliseconds);
    // WAL lets readers on other connections go on while one writes; FULL
    // makes every answered report survive a power cut, not only a crash.
    if (!connection->executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON")
        || !StoreSchema::bringUpToDate(*connection) || !connection->prepareAll()) {
        return nullptr;
    }
    return connection;
}

bool SqliteConnection::executeScript(std::string_view sql)
{
    if (m_database.exec(std::string(sql).c_str()) != SQLITE_OK) {
        logError("statement failed");
        return false;
    }
    return true;
}

std::optional<SqlResult> SqliteConnection::query(std::string_view sql)
{
    yb::SqliteStatement statement;
    if (m_database.prepare(sql, statement, yb::SqliteConnection::Reuse::Once) != SQLITE_OK) {
        logError("cannot prepare a statement");
        return std::nullopt;
    }
    return collect(statement);
}

bool SqliteConnection::prepareAll()
{
    for (const Query query : RankQueries::all()) {
        const std::string_view text = RankQueries::text(query, Dialect::Sqlite);
        Prepared& prepared = m_prepared[static_cast<std::size_t>(query)];
        if (m_database.prepare(text, prepared.statement) != SQLITE_OK) {
            logError("cannot prepare a statement");
            return false;
        }
        const int count = prepared.statement.parameterCount();
        for (int i = 1; i <= count; ++i) {
            const std::optional<std::size_t> source = sourceOf(prepared.statement.parameterName(i));
            if (!source) {
                logLine("store: a statement has a parameter not named $N");
                return false;
            }
            prepared.sources.push_back(*source);
        }
    }
    return true;
}

bool SqliteConnection::bind(Prepared& prepared, std::span<const SqlParam> params)
{
    for (std::size_t i = 0; i < prepared.sources.size(); ++i) {
        const std::size_t source = prepared.sources[i];
        if (source >= params.size()) {
            logLine("store: a statement got too few parameters");
            return false;
        }
        const int position = static_cast<int>(i + 1);
        const int bound = std::holds_alternative<std::int64_t>(params[source])
            ? prepared.statement.bindInt(position, std::get<std::int64_t>(params[source]))
            : prepared.statement.bindText(position, std::get<std::string_view>(params[source]));
        if (bound != SQLITE_OK) {
            logError("cannot bind a parameter");
            return false;
        }
    }
    return true;
}

std::optional<SqlResult> SqliteConnection::run(Query query, std::span<const SqlParam> params)
{
    Prepared& prepared = m_prepared[static_cast<std::size_t>(query)];
    prepared.statement.reset();
    if (!bind(prepared, params)) {
        return std::nullopt;
    }
    return collect(prepared.statement);
}

std::optional<SqlResult> SqliteConnection::collect(yb::SqliteStatement& statement)
{
    SqlResult result;
    const int columns = statement.columnCount();
    int step = SQLITE_ROW;
    while ((step = statement.step()) == SQLITE_ROW) {
        std::vector<std::optional<std::string>>& row = result.rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            row.push_back(statement.columnType(column) == SQLITE_NULL ? std::nullopt
                                                                      : std::optional(statement.columnText(column)));
        }
    }
    if (step != SQLITE_DONE) {
        logError("statement failed");
        statement.reset();
        return std::nullopt;
    }
    result.changed = m_database.changes();
    statement.reset();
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
    logLine("store: %s: %s", what, m_database.errorMessage().c_str());
}

} // namespace rankd

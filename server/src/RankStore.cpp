/*
 * Picks the database by the location's prefix and opens every connection up front for one
 * SqlRankStore. If one fails, those already opened are closed and the caller gets null.
 */
#include "RankStore.h"

#include "PostgresConnection.h"
#include "SqlRankStore.h"
#include "SqliteConnection.h"

#include <algorithm>

namespace rankd {

bool RankStore::isPostgres(const std::string& location)
{
    // The match is case-sensitive; any other text is taken as an SQLite path.
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<RankStore> RankStore::open(const std::string& location, int connections)
{
    const bool postgres = isPostgres(location);
    std::vector<std::unique_ptr<SqlConnection>> opened;
    for (int i = 0; i < std::max(connections, 1); ++i) {
        std::unique_ptr<SqlConnection> connection;
        if (postgres) {
            // The first connection alone makes the schema, before the others open.
            connection = PostgresConnection::open(location, i == 0);
        } else {
            connection = SqliteConnection::open(location);
        }
        if (!connection) {
            return nullptr;
        }
        opened.push_back(std::move(connection));
    }
    return std::make_unique<SqlRankStore>(
        std::move(opened), postgres ? SqlRankStore::Writers::Concurrent : SqlRankStore::Writers::OneAtATime);
}

} // namespace rankd

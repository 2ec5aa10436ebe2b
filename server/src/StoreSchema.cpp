#include "StoreSchema.h"

#include "RankKeys.h"
#include "ServerLog.h"
#include "SqlConnection.h"

#include <charconv>

namespace rankd {
namespace {

constexpr std::string_view metaTable = "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value BIGINT NOT NULL)";

constexpr std::string_view countTables = R"sql(
CREATE TABLE rank_counts (
    level INTEGER NOT NULL,
    bucket BIGINT NOT NULL,
    players BIGINT NOT NULL,
    arrivals BIGINT NOT NULL,
    PRIMARY KEY (level, bucket)
);
CREATE TABLE banned (
    id TEXT PRIMARY KEY,
    banned_at BIGINT NOT NULL
);
CREATE INDEX players_by_place ON players (place_key);
CREATE INDEX sessions_by_age ON sessions (created_at);
)sql";

constexpr std::string_view freshTables = R"sql(
CREATE TABLE players (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    picture TEXT NOT NULL,
    best_score BIGINT,
    scored_at BIGINT,
    place_key BIGINT,
    games BIGINT NOT NULL DEFAULT 0,
    created_at BIGINT NOT NULL
);
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    created_at BIGINT NOT NULL
);
CREATE INDEX sessions_by_player ON sessions (player_id, created_at);
CREATE TABLE friends (
    player_id TEXT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    friend_id TEXT NOT NULL,
    PRIMARY KEY (player_id, friend_id)
);
CREATE TABLE rank_snapshot (
    player_id TEXT PRIMARY KEY,
    place BIGINT NOT NULL
);
INSERT INTO meta (name, value) VALUES ('snapshot_day', -1);
)sql";

/// Version 1 had the players without place keys, ordered by an index on
/// (best score, when reached, id), which nothing reads any more.
constexpr std::string_view fromVersionOne = R"sql(
ALTER TABLE players ADD COLUMN place_key BIGINT;
DROP INDEX IF EXISTS players_order;
)sql";

std::string beginText(Dialect dialect)
{
    // Several servers may start on one database at once: the advisory lock
    // lets one of them make or change the schema while the others wait.
    return dialect == Dialect::Postgres
        ? "BEGIN; SET LOCAL client_min_messages = warning; SELECT pg_advisory_xact_lock(7346252109)"
        : "BEGIN IMMEDIATE";
}

std::optional<std::int64_t> schemaVersion(SqlConnection& connection, bool& failed)
{
    std::optional<SqlResult> result = connection.query("SELECT value FROM meta WHERE name = 'schema_version'");
    failed = !result;
    if (!result || result->rows.empty() || !result->rows.front().front()) {
        return std::nullopt;
    }
    const std::string& text = *result->rows.front().front();
    std::int64_t version = 0;
    std::from_chars(text.data(), text.data() + text.size(), version);
    return version;
}

bool migrate(SqlConnection& connection)
{
    bool failed = false;
    const std::optional<std::int64_t> found = schemaVersion(connection, failed);
    if (failed) {
        return false;
    }
    if (found && *found > StoreSchema::version) {
        logLine("store: the database has schema version %lld; this server knows up to %d",
            static_cast<long long>(*found), StoreSchema::version);
        return false;
    }
    if (found == StoreSchema::version) {
        return true;
    }
    if (found) {
        logLine(
            "store: bringing the schema from version %lld to %d", static_cast<long long>(*found), StoreSchema::version);
    }
    const std::string setVersion = "; DELETE FROM meta WHERE name = 'schema_version'; "
                                   "INSERT INTO meta (name, value) VALUES ('schema_version', "
        + std::to_string(StoreSchema::version) + ")";
    return connection.executeScript(found ? fromVersionOne : freshTables) && connection.executeScript(countTables)
        && (!found || StoreSchema::rebuildRanks(connection)) && connection.executeScript(setVersion);
}

} // namespace

bool StoreSchema::bringUpToDate(SqlConnection& connection)
{
    if (!connection.executeScript(beginText(connection.dialect())) || !connection.executeScript(metaTable)) {
        return false;
    }
    if (!migrate(connection)) {
        connection.rollback();
        return false;
    }
    return connection.commit();
}

bool StoreSchema::rebuildRanks(SqlConnection& connection)
{
    // Keys number each score's players in their present order: by key where
    // they have one, else by when they reached the score.
    std::string script = "UPDATE players SET place_key = NULL WHERE best_score IS NULL AND place_key IS NOT NULL; "
                         "UPDATE players SET place_key = r.k FROM (SELECT id, ((2147483647 - best_score) << 32) + "
                         "ROW_NUMBER() OVER (PARTITION BY best_score ORDER BY CASE WHEN place_key IS NULL THEN 1 "
                         "ELSE 0 END, place_key, scored_at, id) AS k FROM players WHERE best_score IS NOT NULL) AS r "
                         "WHERE players.id = r.id; "
                         "DELETE FROM rank_counts; "
                         "INSERT INTO rank_counts (level, bucket, players, arrivals) SELECT 8, place_key >> 32, "
                         "COUNT(*), MAX(place_key & 4294967295) FROM players WHERE place_key IS NOT NULL "
                         "GROUP BY place_key >> 32; ";
    static_assert(RankKeys::maxScore == 2147483647 && RankKeys::scoreLevel == 8, "the key as the script makes it");
    for (int level = RankKeys::scoreLevel + 1; level < RankKeys::levels; ++level) {
        const std::string bucket = "place_key >> " + std::to_string(RankKeys::bitsPerLevel * level);
        script += "INSERT INTO rank_counts (level, bucket, players, arrivals) SELECT " + std::to_string(level) + ", "
            + bucket + ", COUNT(*), 0 FROM players WHERE place_key IS NOT NULL GROUP BY " + bucket + "; ";
    }
    // A tie level only for the scores that keep it: each one's keys are a range of the players' index.
    for (int level = RankKeys::firstKeptLevel; level < RankKeys::scoreLevel; ++level) {
        const std::string bucket = "p.place_key >> " + std::to_string(RankKeys::bitsPerLevel * level);
        script += "INSERT INTO rank_counts (level, bucket, players, arrivals) SELECT " + std::to_string(level) + ", "
            + bucket + ", COUNT(*), 0 FROM rank_counts s JOIN players p ON p.place_key >= (s.bucket << 32) "
            + "AND p.place_key < ((s.bucket + 1) << 32) WHERE s.level = 8 AND s.arrivals >= "
            + std::to_string(std::int64_t { 1 } << (RankKeys::bitsPerLevel * level)) + " GROUP BY " + bucket + "; ";
    }
    return connection.executeScript(script);
}

} // namespace rankd

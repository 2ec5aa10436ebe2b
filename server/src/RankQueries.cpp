#include "RankQueries.h"

namespace rankd {
namespace {

// Best first; between equal scores whoever got there first; the id settles the rest.
#define RANKD_ORDER "p.best_score DESC, p.scored_at, p.id"
#define RANKD_ENTRY_COLUMNS "p.id, p.name, p.picture, p.best_score"

constexpr std::string_view schemaText = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    picture TEXT NOT NULL,
    best_score BIGINT,
    scored_at BIGINT,
    games BIGINT NOT NULL DEFAULT 0,
    created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS players_order ON players (best_score DESC, scored_at, id);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id, created_at);
CREATE TABLE IF NOT EXISTS friends (
    player_id TEXT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    friend_id TEXT NOT NULL,
    PRIMARY KEY (player_id, friend_id)
);
CREATE TABLE IF NOT EXISTS rank_snapshot (
    player_id TEXT PRIMARY KEY,
    place BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS meta (
    name TEXT PRIMARY KEY,
    value BIGINT NOT NULL
);
INSERT INTO meta (name, value) VALUES ('schema_version', 1) ON CONFLICT (name) DO NOTHING;
INSERT INTO meta (name, value) VALUES ('snapshot_day', -1) ON CONFLICT (name) DO NOTHING;
)sql";

constexpr std::array<std::string_view, RankQueries::count> texts = {
    // UpsertPlayer: $1 id, $2 name, $3 picture, $4 now
    "INSERT INTO players (id, name, picture, games, created_at) VALUES ($1, $2, $3, 0, $4) "
    "ON CONFLICT (id) DO UPDATE SET name = excluded.name, picture = excluded.picture",
    // InsertSession: $1 hash, $2 player, $3 now
    "INSERT INTO sessions (token_hash, player_id, created_at) VALUES ($1, $2, $3)",
    // PruneSessions: $1 player, $2 sessions kept. Only sessions older than the
    // newest few go, never one made at the same moment as them.
    "DELETE FROM sessions WHERE player_id = $1 AND created_at < (SELECT MIN(created_at) FROM "
    "(SELECT created_at FROM sessions WHERE player_id = $1 ORDER BY created_at DESC LIMIT $2) AS newest)",
    // ClearFriends: $1 player
    "DELETE FROM friends WHERE player_id = $1",
    // InsertFriend: $1 player, $2 friend
    "INSERT INTO friends (player_id, friend_id) VALUES ($1, $2) ON CONFLICT DO NOTHING",
    // SessionPlayer: $1 hash
    "SELECT player_id FROM sessions WHERE token_hash = $1",
    // RecordScore: $1 player, $2 score, $3 now. SET reads the row as it was before.
    "UPDATE players SET games = games + 1, "
    "scored_at = CASE WHEN best_score IS NULL OR best_score < CAST($2 AS BIGINT) "
    "THEN CAST($3 AS BIGINT) ELSE scored_at END, "
    "best_score = CASE WHEN best_score IS NULL OR best_score < CAST($2 AS BIGINT) "
    "THEN CAST($2 AS BIGINT) ELSE best_score END "
    "WHERE id = $1",
    // Standing: $1 player. Two counts over index ranges rather than one OR.
    "SELECT p.best_score, "
    "(SELECT COUNT(*) FROM players q WHERE q.best_score > p.best_score) + "
    "(SELECT COUNT(*) FROM players q WHERE q.best_score = p.best_score AND "
    "(q.scored_at < p.scored_at OR (q.scored_at = p.scored_at AND q.id < p.id))) + 1 "
    "FROM players p WHERE p.id = $1",
    // BestScore: $1 player
    "SELECT best_score FROM players WHERE id = $1",
    // TopPlayers: $1 limit
    "SELECT " RANKD_ENTRY_COLUMNS ", COALESCE(s.place, 0) FROM players p "
    "LEFT JOIN rank_snapshot s ON s.player_id = p.id "
    "WHERE p.best_score IS NOT NULL ORDER BY " RANKD_ORDER " LIMIT $1",
    // Friends: $1 player
    "SELECT " RANKD_ENTRY_COLUMNS ", 0 FROM players p WHERE p.best_score IS NOT NULL AND "
    "(p.id = $1 OR p.id IN (SELECT f.friend_id FROM friends f WHERE f.player_id = $1)) "
    "ORDER BY " RANKD_ORDER,
    // ClaimSnapshotDay: $1 day. The row lock makes one taker a day among many servers.
    "UPDATE meta SET value = $1 WHERE name = 'snapshot_day' AND value < $1",
    // ClearSnapshot
    "DELETE FROM rank_snapshot",
    // FillSnapshot
    "INSERT INTO rank_snapshot (player_id, place) "
    "SELECT p.id, ROW_NUMBER() OVER (ORDER BY " RANKD_ORDER ") FROM players p WHERE p.best_score IS NOT NULL",
    // GamesPlayed: $1 player
    "SELECT games FROM players WHERE id = $1",
};

constexpr std::array<Query, RankQueries::count> everyQuery = {
    Query::UpsertPlayer,
    Query::InsertSession,
    Query::PruneSessions,
    Query::ClearFriends,
    Query::InsertFriend,
    Query::SessionPlayer,
    Query::RecordScore,
    Query::Standing,
    Query::BestScore,
    Query::TopPlayers,
    Query::Friends,
    Query::ClaimSnapshotDay,
    Query::ClearSnapshot,
    Query::FillSnapshot,
    Query::GamesPlayed,
};

} // namespace

std::string_view RankQueries::text(Query query)
{
    return texts[static_cast<std::size_t>(query)];
}

const std::array<Query, RankQueries::count>& RankQueries::all()
{
    return everyQuery;
}

std::string_view RankQueries::schema()
{
    return schemaText;
}

} // namespace rankd

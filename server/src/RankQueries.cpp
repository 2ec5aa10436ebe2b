#include "RankQueries.h"

#include "RankKeys.h"

#include <string>

namespace rankd {
namespace {

#define RANKD_ENTRY_COLUMNS "p.id, p.name, p.picture, p.best_score"

/// The player's best score, rank and profile: 1 + the keys before theirs, summed
/// from the count rows of every level in one pass over the rows' index (see
/// RankKeys), the lowest two levels counted in the players' index.
std::string standingText()
{
    const auto shifted = [](int bits) { return "(me.k >> " + std::to_string(bits) + ")"; };
    const int lowBits = RankKeys::bitsPerLevel * RankKeys::firstKeptLevel;
    std::string ranges;
    for (int level = RankKeys::firstKeptLevel; level < RankKeys::levels; ++level) {
        const int bits = RankKeys::bitsPerLevel * level;
        // The parent of the top level is 0 for every key (and a shift by 64 is undefined).
        const std::string first = level + 1 == RankKeys::levels
            ? std::string("0")
            : "(" + shifted(bits + RankKeys::bitsPerLevel) + " << " + std::to_string(RankKeys::bitsPerLevel) + ")";
        ranges += std::string(ranges.empty() ? "" : " OR ") + "(c.level = " + std::to_string(level)
            + " AND c.bucket >= " + first + " AND c.bucket < " + shifted(bits) + ")";
    }
    return "WITH me AS (SELECT id, name, picture, best_score AS score, place_key AS k FROM players WHERE id = $1) "
           "SELECT me.score, CASE WHEN me.k IS NULL THEN 0 ELSE 1 "
           "+ (SELECT COUNT(*) FROM players q WHERE q.place_key >= ("
        + shifted(lowBits) + " << " + std::to_string(lowBits) + ") AND q.place_key < me.k) "
        + "+ (SELECT COALESCE(SUM(c.players), 0) FROM rank_counts c WHERE " + ranges
        + ") END, me.id, me.name, me.picture FROM me";
}

using Texts = std::array<std::string, RankQueries::count>;

void put(Texts& texts, Query query, std::string text)
{
    texts[static_cast<std::size_t>(query)] = std::move(text);
}

/// The statements that read the same in both databases.
Texts commonTexts()
{
    Texts texts;
    // $1 id, $2 name, $3 picture, $4 now
    put(texts, Query::UpsertPlayer,
        "INSERT INTO players (id, name, picture, games, created_at) VALUES ($1, $2, $3, 0, $4) "
        "ON CONFLICT (id) DO UPDATE SET name = excluded.name, picture = excluded.picture");
    // $1 hash, $2 player, $3 now
    put(texts, Query::InsertSession, "INSERT INTO sessions (token_hash, player_id, created_at) VALUES ($1, $2, $3)");
    // $1 player, $2 sessions kept, $3 the oldest age kept. Only sessions older
    // than the newest few go, never one made at the same moment as them.
    put(texts, Query::PruneSessions,
        "DELETE FROM sessions WHERE player_id = $1 AND (created_at < $3 OR created_at < (SELECT MIN(created_at) FROM "
        "(SELECT created_at FROM sessions WHERE player_id = $1 ORDER BY created_at DESC LIMIT $2) AS newest))");
    // $1 player
    put(texts, Query::ClearFriends, "DELETE FROM friends WHERE player_id = $1");
    // $1 player, $2 friend
    put(texts, Query::InsertFriend,
        "INSERT INTO friends (player_id, friend_id) VALUES ($1, $2) ON CONFLICT DO NOTHING");
    // $1 hash, $2 the oldest age that still opens
    put(texts, Query::SessionPlayer,
        "SELECT player_id, created_at FROM sessions WHERE token_hash = $1 AND created_at >= $2");
    // $1 player
    put(texts, Query::Standing, standingText());
    put(texts, Query::BestScore, "SELECT best_score FROM players WHERE id = $1");
    // $1 limit
    put(texts, Query::TopPlayers,
        "SELECT " RANKD_ENTRY_COLUMNS ", COALESCE(s.place, 0) FROM players p "
        "LEFT JOIN rank_snapshot s ON s.player_id = p.id "
        "WHERE p.place_key IS NOT NULL ORDER BY p.place_key LIMIT $1");
    // $1 player
    put(texts, Query::Friends,
        "SELECT " RANKD_ENTRY_COLUMNS ", 0 FROM players p WHERE p.place_key IS NOT NULL AND "
        "(p.id = $1 OR p.id IN (SELECT f.friend_id FROM friends f WHERE f.player_id = $1)) ORDER BY p.place_key");
    // $1 day. The row lock makes one taker a day among many servers.
    put(texts, Query::ClaimSnapshotDay, "UPDATE meta SET value = $1 WHERE name = 'snapshot_day' AND value < $1");
    // $1 day
    put(texts, Query::ReleaseSnapshotDay,
        "UPDATE meta SET value = CAST($1 AS BIGINT) - 1 WHERE name = 'snapshot_day' AND value = CAST($1 AS BIGINT)");
    put(texts, Query::ClearSnapshot, "DELETE FROM rank_snapshot");
    // In the order of the snapshot's own key, which fills its index front to back.
    put(texts, Query::FillSnapshot,
        "INSERT INTO rank_snapshot (player_id, place) SELECT id, place FROM (SELECT id, ROW_NUMBER() OVER "
        "(ORDER BY place_key) AS place FROM players WHERE place_key IS NOT NULL) AS ranked ORDER BY id");
    // $1 the oldest age kept
    put(texts, Query::DropExpiredSessions, "DELETE FROM sessions WHERE created_at < $1");
    // $1 player
    put(texts, Query::GamesPlayed, "SELECT games FROM players WHERE id = $1");
    put(texts, Query::IsBanned, "SELECT COUNT(*) FROM banned WHERE id = $1");
    // $1 id, $2 now
    put(texts, Query::Ban, "INSERT INTO banned (id, banned_at) VALUES ($1, $2) ON CONFLICT (id) DO NOTHING");
    put(texts, Query::Unban, "DELETE FROM banned WHERE id = $1");
    put(texts, Query::DropSessions, "DELETE FROM sessions WHERE player_id = $1");
    put(texts, Query::PlayerRecord,
        "SELECT p.id, p.name, p.picture, p.best_score, p.games, p.created_at, "
        "(SELECT COUNT(*) FROM sessions s WHERE s.player_id = p.id) FROM players p WHERE p.id = $1");
    return texts;
}

/// The batch statements in SQLite: json_each() reads the batch, the whole
/// database is locked by the write transaction already.
Texts sqliteTexts()
{
    Texts texts = commonTexts();
    // $1 ["id", ...]
    put(texts, Query::LockPlayers,
        "SELECT p.id, p.best_score, p.scored_at, p.place_key FROM players p "
        "WHERE p.id IN (SELECT value FROM json_each($1))");
    // $1 [bucket, ...]: the score rows, made when missing, as they stand
    put(texts, Query::LockScores,
        "INSERT INTO rank_counts (level, bucket, players, arrivals) SELECT 8, value, 0, 0 FROM json_each($1) WHERE "
        "true "
        "ON CONFLICT (level, bucket) DO UPDATE SET arrivals = rank_counts.arrivals RETURNING bucket, players, "
        "arrivals");
    // $1 [["id", best, scored_at, key, added games], ...]
    put(texts, Query::UpdatePlayers,
        "UPDATE players SET best_score = json_extract(e.value, '$[1]'), scored_at = json_extract(e.value, '$[2]'), "
        "place_key = json_extract(e.value, '$[3]'), games = games + json_extract(e.value, '$[4]') "
        "FROM json_each($1) AS e WHERE players.id = json_extract(e.value, '$[0]')");
    // $1 [[level, bucket, added players, arrivals], ...] in the order given
    put(texts, Query::ApplyCounts,
        "INSERT INTO rank_counts (level, bucket, players, arrivals) "
        "SELECT json_extract(e.value, '$[0]'), json_extract(e.value, '$[1]'), json_extract(e.value, '$[2]'), "
        "json_extract(e.value, '$[3]') FROM json_each($1) AS e WHERE true ORDER BY e.key "
        "ON CONFLICT (level, bucket) DO UPDATE SET players = rank_counts.players + excluded.players, "
        "arrivals = MAX(rank_counts.arrivals, excluded.arrivals)");
    return texts;
}

/// The batch statements in PostgreSQL: json_array_elements() reads the
/// batch, and rows are locked in one order (players by id, then count rows
/// by level and bucket), so two servers' batches never deadlock.
Texts postgresTexts()
{
    Texts texts = commonTexts();
    put(texts, Query::LockPlayers,
        "SELECT p.id, p.best_score, p.scored_at, p.place_key FROM players p "
        "WHERE p.id IN (SELECT json_array_elements_text(CAST($1 AS json))) ORDER BY p.id FOR UPDATE OF p");
    put(texts, Query::LockScores,
        "INSERT INTO rank_counts (level, bucket, players, arrivals) "
        "SELECT 8, CAST(e.value AS BIGINT), 0, 0 FROM json_array_elements_text(CAST($1 AS json)) AS e(value) "
        "ORDER BY 2 ON CONFLICT (level, bucket) DO UPDATE SET arrivals = rank_counts.arrivals "
        "RETURNING bucket, players, arrivals");
    put(texts, Query::UpdatePlayers,
        "UPDATE players AS p SET best_score = CAST(e.item->>1 AS BIGINT), scored_at = CAST(e.item->>2 AS BIGINT), "
        "place_key = CAST(e.item->>3 AS BIGINT), games = p.games + CAST(e.item->>4 AS BIGINT) "
        "FROM json_array_elements(CAST($1 AS json)) AS e(item) WHERE p.id = e.item->>0");
    put(texts, Query::ApplyCounts,
        "INSERT INTO rank_counts (level, bucket, players, arrivals) "
        "SELECT CAST(e.item->>0 AS INTEGER), CAST(e.item->>1 AS BIGINT), CAST(e.item->>2 AS BIGINT), "
        "CAST(e.item->>3 AS BIGINT) FROM json_array_elements(CAST($1 AS json)) WITH ORDINALITY AS e(item, position) "
        "ORDER BY e.position ON CONFLICT (level, bucket) DO UPDATE SET "
        "players = rank_counts.players + excluded.players, "
        "arrivals = GREATEST(rank_counts.arrivals, excluded.arrivals)");
    return texts;
}

static_assert(RankKeys::scoreLevel == 8, "the score rows are level 8 in the statements above");

constexpr std::array<Query, RankQueries::count> everyQuery = {
    Query::UpsertPlayer,
    Query::InsertSession,
    Query::PruneSessions,
    Query::ClearFriends,
    Query::InsertFriend,
    Query::SessionPlayer,
    Query::LockPlayers,
    Query::LockScores,
    Query::UpdatePlayers,
    Query::ApplyCounts,
    Query::Standing,
    Query::BestScore,
    Query::TopPlayers,
    Query::Friends,
    Query::ClaimSnapshotDay,
    Query::ReleaseSnapshotDay,
    Query::ClearSnapshot,
    Query::FillSnapshot,
    Query::DropExpiredSessions,
    Query::GamesPlayed,
    Query::IsBanned,
    Query::Ban,
    Query::Unban,
    Query::DropSessions,
    Query::PlayerRecord,
};

} // namespace

std::string_view RankQueries::text(Query query, Dialect dialect)
{
    static const Texts sqlite = sqliteTexts();
    static const Texts postgres = postgresTexts();
    return (dialect == Dialect::Sqlite ? sqlite : postgres)[static_cast<std::size_t>(query)];
}

const std::array<Query, RankQueries::count>& RankQueries::all()
{
    return everyQuery;
}

} // namespace rankd

/*
 * Carries out the store's operations as prepared queries on connections leased from a pool.
 * Writers first pass writeLock(), then lease a connection; operations of several statements also
 * open a SqlTransaction, which undoes them on an early return. Reads take a connection for one
 * query and then work on the returned text cells. In the optional results, nothing means that the
 * query failed, while a missing row gives an empty or zero value, so callers can tell the two
 * apart.
 */
#include "SqlRankStore.h"

#include "ServerLog.h"
#include "SqlTransaction.h"

#include <charconv>

namespace rankd {
namespace {

// A null cell, or one that does not start with a number, gives 0, since from_chars leaves its
// target alone on failure.
std::int64_t numberOf(const std::optional<std::string>& cell)
{
    std::int64_t number = 0;
    if (cell) {
        std::from_chars(cell->data(), cell->data() + cell->size(), number);
    }
    return number;
}

std::string textOf(const std::optional<std::string>& cell)
{
    return cell.value_or(std::string());
}

/// Runs `query` and tells whether it worked, for the steps of a transaction.
bool step(SqlConnection& connection, Query query, std::initializer_list<SqlParam> params)
{
    return connection.run(query, std::span(params.begin(), params.size())).has_value();
}

} // namespace

SqlRankStore::SqlRankStore(std::vector<std::unique_ptr<SqlConnection>> connections, Writers writers)
    : m_pool(std::move(connections))
    , m_writers(writers)
{
}

// Returns a lock that owns nothing when writers may run side by side, so callers hold the result
// in the same way for both kinds.
std::unique_lock<std::mutex> SqlRankStore::writeLock()
{
    return m_writers == Writers::OneAtATime ? std::unique_lock(m_writeMutex) : std::unique_lock<std::mutex>();
}

// Player, session and friends are stored together or not at all. A friends value of nothing keeps
// the stored list, while an empty list clears it.
bool SqlRankStore::recordLogin(const PlayerProfile& player, const std::optional<std::vector<std::string>>& friends,
    const std::string& sessionHash, std::int64_t nowMicros)
{
    // Locked before leasing, so a writer waiting its turn does not tie up a connection that
    // readers could use. Destruction runs backwards: the transaction rolls back if still open,
    // then the connection returns to the pool, then the next writer gets in.
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    // The steps run in order and stop at the first failure. Pruning follows the insert, so the new
    // session is already among the player's rows by then.
    if (!transaction.started()
        || !step(*connection, Query::UpsertPlayer, { player.id, player.name, player.picture, nowMicros })
        || !step(*connection, Query::InsertSession, { sessionHash, player.id, nowMicros })
        || !step(*connection, Query::PruneSessions, { player.id, std::int64_t { maxSessionsPerPlayer } })) {
        return false;
    }
    if (friends) {
        if (!step(*connection, Query::ClearFriends, { player.id })) {
            return false;
        }
        for (const std::string& friendId : *friends) {
            if (!step(*connection, Query::InsertFriend, { player.id, friendId })) {
                return false;
            }
        }
    }
    return transaction.commit();
}

// Gives nothing on a failed query, an empty string when no session matches, and otherwise the
// player's id.
std::optional<std::string> SqlRankStore::playerOfSession(const std::string& sessionHash)
{
    const SqlParam params[] = { sessionHash };
    // The lease is a temporary that ends with this statement, so the connection is free again
    // before the result is examined.
    std::optional<SqlResult> result = m_pool.acquire()->run(Query::SessionPlayer, params);
    if (!result) {
        return std::nullopt;
    }
    return result->rows.empty() ? std::string() : textOf(result->rows.front().front());
}

bool SqlRankStore::recordScore(const std::string& playerId, std::int64_t score, std::int64_t nowMicros)
{
    const auto lock = writeLock();
    const SqlParam params[] = { playerId, score, nowMicros };
    std::optional<SqlResult> result = m_pool.acquire()->run(Query::RecordScore, params);
    // A statement that worked but changed no row also counts as failure.
    return result && result->changed == 1;
}

std::optional<Standing> SqlRankStore::standing(const std::string& playerId)
{
    const SqlParam params[] = { playerId };
    std::optional<SqlResult> result = m_pool.acquire()->run(Query::Standing, params);
    if (!result) {
        return std::nullopt;
    }
    Standing standing;
    // Without a row or with a null score, the standing keeps its default values.
    if (!result->rows.empty() && result->rows.front()[0]) {
        standing.score = numberOf(result->rows.front()[0]);
        standing.rank = numberOf(result->rows.front()[1]);
    }
    return standing;
}

// Shared by both lists, which must select id, name, picture, score and previous rank in this
// column order.
std::optional<std::vector<RankEntry>> SqlRankStore::entries(Query query, std::span<const SqlParam> params)
{
    std::optional<SqlResult> result = m_pool.acquire()->run(query, params);
    if (!result) {
        return std::nullopt;
    }
    std::vector<RankEntry> entries;
    entries.reserve(result->rows.size());
    for (const auto& row : result->rows) {
        RankEntry& entry = entries.emplace_back();
        entry.id = textOf(row[0]);
        entry.name = textOf(row[1]);
        entry.picture = textOf(row[2]);
        entry.score = numberOf(row[3]);
        entry.previousRank = numberOf(row[4]);
        // The rank is the row's position, so it depends on the query's sorting. The size already
        // includes this entry: the first row gets 1, and players with equal scores still get
        // different ranks.
        entry.rank = static_cast<std::int64_t>(entries.size());
    }
    return entries;
}

std::optional<std::vector<RankEntry>> SqlRankStore::topPlayers(std::int64_t limit)
{
    const SqlParam params[] = { limit };
    return entries(Query::TopPlayers, params);
}

std::optional<std::vector<RankEntry>> SqlRankStore::friendsOf(const std::string& playerId)
{
    const SqlParam params[] = { playerId };
    return entries(Query::Friends, params);
}

// True means that the day is dealt with, by this call or an earlier one; false means a failure.
bool SqlRankStore::snapshotIfDue(std::int64_t day)
{
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    if (!transaction.started()) {
        return false;
    }
    const SqlParam params[] = { day };
    // Claiming the day and filling the snapshot share a transaction. If a later step fails, the
    // claim is rolled back too and another call can try that day again.
    std::optional<SqlResult> claimed = connection->run(Query::ClaimSnapshotDay, params);
    if (!claimed) {
        return false;
    }
    if (claimed->changed == 0) {
        // Taken already, today or later (another server, or a clock set back).
        return transaction.commit();
    }
    if (!step(*connection, Query::ClearSnapshot, {}) || !step(*connection, Query::FillSnapshot, {})) {
        return false;
    }
    if (!transaction.commit()) {
        return false;
    }
    logLine("store: took the rank snapshot of day %lld", static_cast<long long>(day));
    return true;
}

std::optional<std::int64_t> SqlRankStore::number(Query query, const std::string& playerId)
{
    const SqlParam params[] = { playerId };
    std::optional<SqlResult> result = m_pool.acquire()->run(query, params);
    if (!result) {
        return std::nullopt;
    }
    return result->rows.empty() ? 0 : numberOf(result->rows.front().front());
}

std::optional<std::int64_t> SqlRankStore::bestScore(const std::string& playerId)
{
    return number(Query::BestScore, playerId);
}

std::optional<std::int64_t> SqlRankStore::gamesPlayed(const std::string& playerId)
{
    return number(Query::GamesPlayed, playerId);
}

} // namespace rankd

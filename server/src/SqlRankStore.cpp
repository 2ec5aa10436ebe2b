#include "SqlRankStore.h"

#include "ServerLog.h"
#include "SqlTransaction.h"
#include "StoreSchema.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <set>

namespace rankd {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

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

std::optional<std::int64_t> maybeNumberOf(const std::optional<std::string>& cell)
{
    return cell ? std::optional(numberOf(cell)) : std::nullopt;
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

void writeText(JsonWriter& writer, const std::string& text)
{
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeMaybe(JsonWriter& writer, const std::optional<std::int64_t>& number)
{
    if (number) {
        writer.Int64(*number);
    } else {
        writer.Null();
    }
}

/// A JSON array made by `write`, for the statements that take a batch.
template <class Write> std::string jsonArray(Write write)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartArray();
    write(writer);
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

/// The rows of `query` run with one JSON text; nothing on failure.
std::optional<SqlResult> runWithJson(SqlConnection& connection, Query query, const std::string& json)
{
    const SqlParam params[] = { std::string_view(json) };
    return connection.run(query, params);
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

LoginOutcome SqlRankStore::recordLogin(const PlayerProfile& player,
    const std::optional<std::vector<std::string>>& friends, const std::string& sessionHash, std::int64_t nowMicros,
    std::int64_t oldestSessionMicros)
{
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    const SqlParam id[] = { player.id };
    const std::optional<SqlResult> banned = transaction.started() ? connection->run(Query::IsBanned, id) : std::nullopt;
    if (!banned) {
        return LoginOutcome::Failed;
    }
    if (numberOf(banned->rows.front().front()) > 0) {
        return LoginOutcome::Banned;
    }
    if (!step(*connection, Query::UpsertPlayer, { player.id, player.name, player.picture, nowMicros })
        || !step(*connection, Query::InsertSession, { sessionHash, player.id, nowMicros })
        || !step(*connection, Query::PruneSessions,
            { player.id, std::int64_t { maxSessionsPerPlayer }, oldestSessionMicros })) {
        return LoginOutcome::Failed;
    }
    if (friends) {
        if (!step(*connection, Query::ClearFriends, { player.id })) {
            return LoginOutcome::Failed;
        }
        for (const std::string& friendId : *friends) {
            if (!step(*connection, Query::InsertFriend, { player.id, friendId })) {
                return LoginOutcome::Failed;
            }
        }
    }
    return transaction.commit() ? LoginOutcome::Recorded : LoginOutcome::Failed;
}

std::optional<SessionOwner> SqlRankStore::ownerOfSession(
    const std::string& sessionHash, std::int64_t oldestSessionMicros)
{
    const SqlParam params[] = { sessionHash, oldestSessionMicros };
    std::optional<SqlResult> result = m_pool.acquire()->run(Query::SessionPlayer, params);
    if (!result) {
        return std::nullopt;
    }
    if (result->rows.empty()) {
        return SessionOwner {};
    }
    return SessionOwner { textOf(result->rows.front()[0]), numberOf(result->rows.front()[1]) };
}

bool SqlRankStore::move(
    SqlConnection& connection, const std::vector<std::string>& ids, const std::function<void(RankBatch&)>& fill)
{
    const std::optional<SqlResult> locked = runWithJson(connection, Query::LockPlayers, jsonArray([&](JsonWriter& w) {
        for (const std::string& id : ids) {
            writeText(w, id);
        }
    }));
    if (!locked) {
        return false;
    }
    std::map<std::string, StoredPlace> places;
    for (const auto& row : locked->rows) {
        places[textOf(row[0])] = StoredPlace { maybeNumberOf(row[1]), maybeNumberOf(row[2]), maybeNumberOf(row[3]), 0 };
    }
    RankBatch batch(std::move(places));
    fill(batch);
    const std::vector<std::int64_t> touched = batch.touchedScores();
    std::map<std::int64_t, ScoreRow> scores;
    if (!touched.empty()) {
        const std::optional<SqlResult> rows = runWithJson(connection, Query::LockScores, jsonArray([&](JsonWriter& w) {
            for (const std::int64_t bucket : touched) {
                w.Int64(bucket);
            }
        }));
        if (!rows) {
            return false;
        }
        for (const auto& row : rows->rows) {
            scores[numberOf(row[0])] = ScoreRow { numberOf(row[1]), numberOf(row[2]) };
        }
    }
    if (!batch.settle(scores)) {
        logLine("store: a score has had 2^32 arrivals; its reports are refused");
        return false;
    }
    const std::vector<CountChange> counts = batch.counts();
    return runWithJson(connection, Query::UpdatePlayers, jsonArray([&](JsonWriter& w) {
        for (const auto& [id, place] : batch.places()) {
            w.StartArray();
            writeText(w, id);
            writeMaybe(w, place.best);
            writeMaybe(w, place.scoredAt);
            writeMaybe(w, place.key);
            w.Int64(place.addedGames);
            w.EndArray();
        }
    })) && (counts.empty() || runWithJson(connection, Query::ApplyCounts, jsonArray([&](JsonWriter& w) {
        for (const CountChange& change : counts) {
            w.StartArray();
            w.Int(change.level);
            w.Int64(change.bucket);
            w.Int64(change.players);
            w.Int64(change.arrivals);
            w.EndArray();
        }
    })));
}

std::optional<std::vector<bool>> SqlRankStore::recordScores(std::span<const ScoreReport> reports)
{
    std::set<std::string> named;
    for (const ScoreReport& report : reports) {
        named.insert(report.playerId);
    }
    std::vector<bool> counted(reports.size(), false);
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    const bool moved
        = transaction.started() && move(*connection, { named.begin(), named.end() }, [&](RankBatch& batch) {
              for (std::size_t i = 0; i < reports.size(); ++i) {
                  counted[i] = batch.count(reports[i]);
              }
          });
    if (!moved || !transaction.commit()) {
        return std::nullopt;
    }
    return counted;
}

std::optional<Standing> SqlRankStore::standing(const std::string& playerId)
{
    const SqlParam params[] = { playerId };
    std::optional<SqlResult> result = m_pool.acquire()->run(Query::Standing, params);
    if (!result) {
        return std::nullopt;
    }
    Standing standing;
    if (!result->rows.empty() && result->rows.front()[0]) {
        const auto& row = result->rows.front();
        standing.score = numberOf(row[0]);
        standing.rank = numberOf(row[1]);
        standing.profile = PlayerProfile { textOf(row[2]), textOf(row[3]), textOf(row[4]) };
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

std::optional<bool> SqlRankStore::claimSnapshotDay(std::int64_t day)
{
    const auto lock = writeLock();
    const SqlParam params[] = { day };
    const std::optional<SqlResult> claimed = m_pool.acquire()->run(Query::ClaimSnapshotDay, params);
    return claimed ? std::optional(claimed->changed > 0) : std::nullopt;
}

bool SqlRankStore::releaseSnapshotDay(std::int64_t day)
{
    const auto lock = writeLock();
    const SqlParam params[] = { day };
    return m_pool.acquire()->run(Query::ReleaseSnapshotDay, params).has_value();
}

bool SqlRankStore::fillSnapshot()
{
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    return transaction.started() && step(*connection, Query::ClearSnapshot, {})
        && step(*connection, Query::FillSnapshot, {}) && transaction.commit();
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

bool SqlRankStore::dropExpiredSessions(std::int64_t oldestSessionMicros)
{
    const auto lock = writeLock();
    const SqlParam params[] = { oldestSessionMicros };
    return m_pool.acquire()->run(Query::DropExpiredSessions, params).has_value();
}

std::optional<PlayerRecord> SqlRankStore::playerRecord(const std::string& id)
{
    const SqlParam params[] = { id };
    std::optional<SqlResult> result = m_pool.acquire()->run(Query::PlayerRecord, params);
    const std::optional<std::int64_t> banned = number(Query::IsBanned, id);
    const std::optional<Standing> place = standing(id);
    if (!result || !banned || !place) {
        return std::nullopt;
    }
    PlayerRecord record;
    record.profile.id = id;
    record.banned = *banned > 0;
    if (!result->rows.empty()) {
        const auto& row = result->rows.front();
        record.known = true;
        record.profile = PlayerProfile { textOf(row[0]), textOf(row[1]), textOf(row[2]) };
        record.best = maybeNumberOf(row[3]);
        record.games = numberOf(row[4]);
        record.createdMicros = numberOf(row[5]);
        record.sessions = numberOf(row[6]);
        record.rank = place->rank;
    }
    return record;
}

std::optional<bool> SqlRankStore::removeBest(const std::string& id)
{
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    bool known = false;
    if (!transaction.started() || !move(*connection, { id }, [&](RankBatch& batch) { known = batch.remove(id); })
        || !transaction.commit()) {
        return std::nullopt;
    }
    return known;
}

bool SqlRankStore::ban(const std::string& id, std::int64_t nowMicros)
{
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    return transaction.started() && step(*connection, Query::Ban, { id, nowMicros })
        && move(*connection, { id }, [&](RankBatch& batch) { static_cast<void>(batch.remove(id)); })
        && step(*connection, Query::DropSessions, { id }) && transaction.commit();
}

std::optional<bool> SqlRankStore::unban(const std::string& id)
{
    const auto lock = writeLock();
    const SqlParam params[] = { id };
    const std::optional<SqlResult> result = m_pool.acquire()->run(Query::Unban, params);
    return result ? std::optional(result->changed > 0) : std::nullopt;
}

bool SqlRankStore::rebuildRanks()
{
    const auto lock = writeLock();
    ConnectionPool::Lease connection = m_pool.acquire();
    SqlTransaction transaction(*connection);
    if (!transaction.started()) {
        return false;
    }
    // Other servers' reports wait until the rows are whole again.
    const bool locked = connection->dialect() == Dialect::Sqlite
        || connection->executeScript("LOCK TABLE players, rank_counts IN SHARE ROW EXCLUSIVE MODE");
    return locked && StoreSchema::rebuildRanks(*connection) && transaction.commit();
}

} // namespace rankd

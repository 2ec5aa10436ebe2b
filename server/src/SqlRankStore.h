#pragma once

#include "ConnectionPool.h"
#include "RankStore.h"

#include <functional>
#include <mutex>

namespace rankd {

/// The store's rules over either database: the same transactions, the same
/// statements but for the few that read a batch. SQLite lets one writer in
/// at a time and makes the others poll, so there the writes queue on a
/// mutex here instead.
class SqlRankStore final : public RankStore {
public:
    enum class Writers { Concurrent, OneAtATime };

    SqlRankStore(std::vector<std::unique_ptr<SqlConnection>> connections, Writers writers);

    [[nodiscard]] LoginOutcome recordLogin(const PlayerProfile& player,
        const std::optional<std::vector<std::string>>& friends, const std::string& sessionHash, std::int64_t nowMicros,
        std::int64_t oldestSessionMicros) override;
    [[nodiscard]] std::optional<SessionOwner> ownerOfSession(
        const std::string& sessionHash, std::int64_t oldestSessionMicros) override;
    [[nodiscard]] std::optional<std::vector<bool>> recordScores(std::span<const ScoreReport> reports) override;
    [[nodiscard]] std::optional<Standing> standing(const std::string& playerId) override;
    [[nodiscard]] std::optional<std::int64_t> bestScore(const std::string& playerId) override;
    [[nodiscard]] std::optional<std::vector<RankEntry>> topPlayers(std::int64_t limit) override;
    [[nodiscard]] std::optional<std::vector<RankEntry>> friendsOf(const std::string& playerId) override;
    [[nodiscard]] std::optional<bool> claimSnapshotDay(std::int64_t day) override;
    [[nodiscard]] bool releaseSnapshotDay(std::int64_t day) override;
    [[nodiscard]] bool fillSnapshot() override;
    [[nodiscard]] bool dropExpiredSessions(std::int64_t oldestSessionMicros) override;
    [[nodiscard]] std::optional<std::int64_t> gamesPlayed(const std::string& playerId) override;
    [[nodiscard]] std::optional<PlayerRecord> playerRecord(const std::string& id) override;
    [[nodiscard]] std::optional<bool> removeBest(const std::string& id) override;
    [[nodiscard]] bool ban(const std::string& id, std::int64_t nowMicros) override;
    [[nodiscard]] std::optional<bool> unban(const std::string& id) override;
    [[nodiscard]] bool rebuildRanks() override;

private:
    /// Within the connection's transaction: locks the places of `ids`, lets
    /// `fill` count reports or removals into the batch, locks the score rows
    /// it touches and writes the new places and count rows. False on failure.
    [[nodiscard]] static bool move(
        SqlConnection& connection, const std::vector<std::string>& ids, const std::function<void(RankBatch&)>& fill);
    /// The write lock for SQLite, none for PostgreSQL.
    [[nodiscard]] std::unique_lock<std::mutex> writeLock();
    [[nodiscard]] std::optional<std::vector<RankEntry>> entries(Query query, std::span<const SqlParam> params);
    /// The first value of `query`'s first row as a number, 0 when there is no row or it is null.
    [[nodiscard]] std::optional<std::int64_t> number(Query query, const std::string& playerId);

    ConnectionPool m_pool;
    const Writers m_writers;
    std::mutex m_writeMutex;
};

} // namespace rankd

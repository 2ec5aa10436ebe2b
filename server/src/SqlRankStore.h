#pragma once

#include "ConnectionPool.h"
#include "RankStore.h"

#include <mutex>

namespace rankd {

/// The store's rules over either database: the same statements, the same
/// transactions. SQLite lets one writer in at a time and makes the others
/// poll, so there the writes queue on a mutex here instead.
class SqlRankStore final : public RankStore {
public:
    enum class Writers { Concurrent, OneAtATime };

    SqlRankStore(std::vector<std::unique_ptr<SqlConnection>> connections, Writers writers);

    [[nodiscard]] bool recordLogin(const PlayerProfile& player, const std::optional<std::vector<std::string>>& friends,
        const std::string& sessionHash, std::int64_t nowMicros) override;
    [[nodiscard]] std::optional<std::string> playerOfSession(const std::string& sessionHash) override;
    [[nodiscard]] bool recordScore(const std::string& playerId, std::int64_t score, std::int64_t nowMicros) override;
    [[nodiscard]] std::optional<Standing> standing(const std::string& playerId) override;
    [[nodiscard]] std::optional<std::int64_t> bestScore(const std::string& playerId) override;
    [[nodiscard]] std::optional<std::vector<RankEntry>> topPlayers(std::int64_t limit) override;
    [[nodiscard]] std::optional<std::vector<RankEntry>> friendsOf(const std::string& playerId) override;
    [[nodiscard]] bool snapshotIfDue(std::int64_t day) override;
    [[nodiscard]] std::optional<std::int64_t> gamesPlayed(const std::string& playerId) override;

private:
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

#pragma once

#include "RankBatch.h"
#include "SnapshotStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rankd {

/// A player as the login names them.
struct PlayerProfile {
    /// The user id at the social network; never empty.
    std::string id;
    std::string name;
    std::string picture;
};

/// One row of a rank list.
struct RankEntry {
    std::string id;
    std::string name;
    std::string picture;
    std::int64_t score = 0;
    /// 1 for the best.
    std::int64_t rank = 0;
    /// The rank at the last daily snapshot, 0 when the player was not in it.
    std::int64_t previousRank = 0;
};

/// A player's place in the global order.
struct Standing {
    /// 0 while the player has reported no game.
    std::int64_t rank = 0;
    std::int64_t score = 0;
    /// Who they are, for the caller's own row.
    PlayerProfile profile;
};

/// What the store holds of one id, for the operator.
struct PlayerRecord {
    /// A player of that id has logged in.
    bool known = false;
    PlayerProfile profile;
    /// Nothing while unranked.
    std::optional<std::int64_t> best;
    std::int64_t rank = 0;
    std::int64_t games = 0;
    std::int64_t createdMicros = 0;
    std::int64_t sessions = 0;
    bool banned = false;
};

enum class LoginOutcome { Recorded, Banned, Failed };

/// Whose a session is, and since when.
struct SessionOwner {
    /// Empty for an unknown or expired session.
    std::string playerId;
    std::int64_t createdMicros = 0;
};

/// Where players, sessions, friends, scores and the daily rank snapshot live.
/// Every call is one transaction and safe from any thread. The order is:
/// best score first; between equal scores, whoever reached it first (see
/// RankKeys). Only players who reported a game are ranked. Ranks and lists
/// cost a bounded number of index look-ups, whatever the number of players,
/// and stay right with several servers writing to one database. The daily
/// snapshot's part is SnapshotStore's.
///
/// Failures of the database return nothing (or false) and are logged once;
/// "not found" is an ordinary answer, not a failure.
class RankStore : public SnapshotStore {
public:
    virtual ~RankStore() = default;

    /// SQLite for a path, PostgreSQL for a "postgresql://" or "postgres://"
    /// connection string, with `connections` connections (at least 1) for
    /// that many callers at once. Creates the schema if missing. Null on failure.
    [[nodiscard]] static std::unique_ptr<RankStore> open(const std::string& location, int connections);
    /// `location` names a PostgreSQL database rather than an SQLite file.
    [[nodiscard]] static bool isPostgres(const std::string& location);

    /// Unless the id is banned: adds or refreshes the player, sets their named
    /// friends (when given: nothing keeps the old list) and adds a session by
    /// its hash. A player keeps their newest `maxSessionsPerPlayer` sessions,
    /// none made before `oldestSessionMicros`.
    [[nodiscard]] virtual LoginOutcome recordLogin(const PlayerProfile& player,
        const std::optional<std::vector<std::string>>& friends, const std::string& sessionHash, std::int64_t nowMicros,
        std::int64_t oldestSessionMicros)
        = 0;
    /// The player of a session made at `oldestSessionMicros` or later (none
    /// for an unknown or expired session).
    [[nodiscard]] virtual std::optional<SessionOwner> ownerOfSession(
        const std::string& sessionHash, std::int64_t oldestSessionMicros)
        = 0;
    /// Counts the finished games and raises the best scores, all in one
    /// transaction (one sync to disk for them all). For each report whether
    /// it counted (false: the player is unknown); nothing when the store failed.
    [[nodiscard]] virtual std::optional<std::vector<bool>> recordScores(std::span<const ScoreReport> reports) = 0;
    /// The player's place and best score.
    [[nodiscard]] virtual std::optional<Standing> standing(const std::string& playerId) = 0;
    /// The player's best score, 0 before their first game.
    [[nodiscard]] virtual std::optional<std::int64_t> bestScore(const std::string& playerId) = 0;
    /// The best `limit` players.
    [[nodiscard]] virtual std::optional<std::vector<RankEntry>> topPlayers(std::int64_t limit) = 0;
    /// The player and the friends their last login named, in the global order;
    /// rank is the place among them, previousRank is left 0.
    [[nodiscard]] virtual std::optional<std::vector<RankEntry>> friendsOf(const std::string& playerId) = 0;
    /// Ends every session made before `oldestSessionMicros`.
    [[nodiscard]] virtual bool dropExpiredSessions(std::int64_t oldestSessionMicros) = 0;
    /// Games reported by the player, 0 for an unknown one: the store's own count, for checks.
    [[nodiscard]] virtual std::optional<std::int64_t> gamesPlayed(const std::string& playerId) = 0;

    /// What the store holds of `id`.
    [[nodiscard]] virtual std::optional<PlayerRecord> playerRecord(const std::string& id) = 0;
    /// Takes the player's best score away (their games stay counted): they
    /// are unranked until their next report. False for an unknown player.
    [[nodiscard]] virtual std::optional<bool> removeBest(const std::string& id) = 0;
    /// Bans the id: no login from now on; its best score and sessions go.
    [[nodiscard]] virtual bool ban(const std::string& id, std::int64_t nowMicros) = 0;
    /// Lifts a ban; false when the id was not banned.
    [[nodiscard]] virtual std::optional<bool> unban(const std::string& id) = 0;
    /// Sets every place key and count row afresh from the best scores.
    [[nodiscard]] virtual bool rebuildRanks() = 0;

    static constexpr int maxSessionsPerPlayer = 8;
};

} // namespace rankd

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
};

/// Where players, sessions, friends, scores and the daily rank snapshot live.
/// Every call is one transaction and safe from any thread. The order is:
/// best score first; between equal scores, whoever reached it first; then
/// the id. Only players who reported a game are ranked.
///
/// Failures of the database return nothing (or false) and are logged once;
/// "not found" is an ordinary answer, not a failure.
class RankStore {
public:
    virtual ~RankStore() = default;

    /// SQLite for a path, PostgreSQL for a "postgresql://" or "postgres://"
    /// connection string, with `connections` connections (at least 1) for
    /// that many callers at once. Creates the schema if missing. Null on failure.
    [[nodiscard]] static std::unique_ptr<RankStore> open(const std::string& location, int connections);
    /// `location` names a PostgreSQL database rather than an SQLite file.
    [[nodiscard]] static bool isPostgres(const std::string& location);

    /// Adds or refreshes the player, sets their named friends (when given:
    /// nothing keeps the old list) and adds a session by its hash. A player
    /// keeps their newest `maxSessionsPerPlayer` sessions.
    [[nodiscard]] virtual bool recordLogin(const PlayerProfile& player,
        const std::optional<std::vector<std::string>>& friends, const std::string& sessionHash, std::int64_t nowMicros)
        = 0;
    /// The player id of a session, the empty text for an unknown session.
    [[nodiscard]] virtual std::optional<std::string> playerOfSession(const std::string& sessionHash) = 0;
    /// Counts a finished game and raises the player's best score to `score`.
    /// False also when the player is unknown.
    [[nodiscard]] virtual bool recordScore(const std::string& playerId, std::int64_t score, std::int64_t nowMicros) = 0;
    /// The player's place and best score. The place costs a count of the
    /// players above, so best score alone asks bestScore().
    [[nodiscard]] virtual std::optional<Standing> standing(const std::string& playerId) = 0;
    /// The player's best score, 0 before their first game.
    [[nodiscard]] virtual std::optional<std::int64_t> bestScore(const std::string& playerId) = 0;
    /// The best `limit` players.
    [[nodiscard]] virtual std::optional<std::vector<RankEntry>> topPlayers(std::int64_t limit) = 0;
    /// The player and the friends their last login named, in the global order;
    /// rank is the place among them, previousRank is left 0.
    [[nodiscard]] virtual std::optional<std::vector<RankEntry>> friendsOf(const std::string& playerId) = 0;
    /// Copies every player's rank into the snapshot unless one was already
    /// taken on `day` (days since the epoch) or later. True when the store
    /// holds a snapshot of `day` or later afterwards.
    [[nodiscard]] virtual bool snapshotIfDue(std::int64_t day) = 0;
    /// Games reported by the player, 0 for an unknown one: the store's own count, for checks.
    [[nodiscard]] virtual std::optional<std::int64_t> gamesPlayed(const std::string& playerId) = 0;

    static constexpr int maxSessionsPerPlayer = 8;
};

} // namespace rankd

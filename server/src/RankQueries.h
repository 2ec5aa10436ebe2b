#pragma once

#include <array>
#include <string_view>

namespace rankd {

/// The two databases the store runs on; most statements read the same in both.
enum class Dialect { Sqlite, Postgres };

/// The statements of the store. Parameters are "$1", "$2" ... and always
/// bound, never spliced in. The statements that take a whole batch at once
/// take it as one JSON text (each database reads it with its own functions),
/// so a group of reports costs a handful of round trips, not a few per report.
enum class Query {
    UpsertPlayer,
    InsertSession,
    PruneSessions,
    ClearFriends,
    InsertFriend,
    SessionPlayer,
    LockPlayers,
    LockScores,
    UpdatePlayers,
    ApplyCounts,
    Standing,
    BestScore,
    TopPlayers,
    Friends,
    ClaimSnapshotDay,
    ReleaseSnapshotDay,
    ClearSnapshot,
    FillSnapshot,
    DropExpiredSessions,
    GamesPlayed,
    IsBanned,
    Ban,
    Unban,
    DropSessions,
    PlayerRecord,
};

class RankQueries {
public:
    static constexpr std::size_t count = static_cast<std::size_t>(Query::PlayerRecord) + 1;

    /// The statement's SQL in `dialect`.
    [[nodiscard]] static std::string_view text(Query query, Dialect dialect);
    /// Every query, for preparing them all when a connection opens.
    [[nodiscard]] static const std::array<Query, count>& all();
};

} // namespace rankd

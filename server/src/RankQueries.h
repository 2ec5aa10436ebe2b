#pragma once

#include <array>
#include <string_view>

namespace rankd {

/// The statements of the store, one text for SQLite and PostgreSQL alike.
/// Parameters are "$1", "$2" ... and always bound, never spliced in.
enum class Query {
    UpsertPlayer,
    InsertSession,
    PruneSessions,
    ClearFriends,
    InsertFriend,
    SessionPlayer,
    RecordScore,
    Standing,
    BestScore,
    TopPlayers,
    Friends,
    ClaimSnapshotDay,
    ClearSnapshot,
    FillSnapshot,
    GamesPlayed,
};

class RankQueries {
public:
    static constexpr std::size_t count = static_cast<std::size_t>(Query::GamesPlayed) + 1;

    /// The statement's SQL.
    [[nodiscard]] static std::string_view text(Query query);
    /// Every query, for preparing them all when a connection opens.
    [[nodiscard]] static const std::array<Query, count>& all();
    /// The schema, made if missing: tables, indexes and the meta rows. No parameters.
    [[nodiscard]] static std::string_view schema();
};

} // namespace rankd

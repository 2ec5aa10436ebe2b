#pragma once

#include <string>

namespace rankd {

class SqlConnection;

/// The store's tables, made on first start and brought up to date from an
/// older version of this server. Version 1 ranked by counting the players
/// above; version 2 keeps place keys and count rows (RankKeys) and banned ids.
class StoreSchema {
public:
    static constexpr int version = 2;

    /// In one transaction (and, on PostgreSQL, under a lock that lets one of
    /// several starting servers do it while the others wait): makes the
    /// schema when missing or brings an older one to this version. False
    /// (logged) on failure, or for a schema newer than this server knows.
    [[nodiscard]] static bool bringUpToDate(SqlConnection& connection);
    /// Sets every ranked player's place key and the count rows afresh from
    /// the players' best scores, keeping the order between equal scores.
    /// Runs inside the caller's transaction.
    [[nodiscard]] static bool rebuildRanks(SqlConnection& connection);
};

} // namespace rankd

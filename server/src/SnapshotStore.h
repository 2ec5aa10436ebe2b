#pragma once

#include <cstdint>
#include <optional>

namespace rankd {

/// What the daily rank snapshot needs of the store.
class SnapshotStore {
public:
    virtual ~SnapshotStore() = default;

    /// Claims the rank snapshot of `day` (days since the epoch) for this
    /// caller: true unless one of that day or later was claimed already
    /// (by another server, or before a clock was set back). A short
    /// transaction: the copy itself is fillSnapshot().
    [[nodiscard]] virtual std::optional<bool> claimSnapshotDay(std::int64_t day) = 0;
    /// Gives a claimed day back, when its copy failed.
    [[nodiscard]] virtual bool releaseSnapshotDay(std::int64_t day) = 0;
    /// Replaces the snapshot with every player's rank now, in one
    /// transaction: readers see the old one until it commits.
    [[nodiscard]] virtual bool fillSnapshot() = 0;
};

} // namespace rankd

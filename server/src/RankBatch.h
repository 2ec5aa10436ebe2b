#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rankd {

/// A finished game, as one server received it.
struct ScoreReport {
    std::string playerId;
    std::int64_t score = 0;
    std::int64_t atMicros = 0;
};

/// A player's place in the order as the store keeps it.
struct StoredPlace {
    /// Nothing while unranked; then the key is nothing too.
    std::optional<std::int64_t> best;
    /// When the best score was reached.
    std::optional<std::int64_t> scoredAt;
    std::optional<std::int64_t> key;
    /// Games to add to the player's count.
    std::int64_t addedGames = 0;
};

/// A score's row (level 8): its ranked players and its arrivals so far.
struct ScoreRow {
    std::int64_t players = 0;
    std::int64_t arrivals = 0;
};

/// A change to one count row: players added (negative: removed), and for
/// a score row its arrivals as they now stand.
struct CountChange {
    int level = 0;
    std::int64_t bucket = 0;
    std::int64_t players = 0;
    std::int64_t arrivals = 0;

    bool operator==(const CountChange&) const = default;
};

/// The changes that a group of reports (or removals of best scores) makes to
/// the players' places and the count rows (see RankKeys), worked out from the
/// stored rows that the transaction has locked. In two steps: count() and
/// remove() each report or removal in order; then, with the rows of
/// touchedScores() locked, settle().
class RankBatch {
public:
    /// The locked places of the players that the batch's reports name; a
    /// report of a player not among them is refused.
    explicit RankBatch(std::map<std::string, StoredPlace> places);

    /// Counts a finished game; false for a player the batch does not know.
    bool count(const ScoreReport& report);
    /// Takes the player out of the order; false for a player the batch does not know.
    bool remove(const std::string& playerId);

    /// The level-8 buckets of the scores whose rows the batch changes, in order.
    [[nodiscard]] std::vector<std::int64_t> touchedScores() const;
    /// Assigns the arrivals and works out the count changes from the locked
    /// score rows (a missing row is an empty one). False when a score has
    /// run out of arrivals.
    [[nodiscard]] bool settle(const std::map<std::int64_t, ScoreRow>& scores);

    /// Every player of a counted report or a removal, with its place afterwards.
    [[nodiscard]] const std::map<std::string, StoredPlace>& places() const { return m_places; }
    /// The count rows to change, by level and bucket (the order in which
    /// every transaction takes them, so two servers never deadlock).
    [[nodiscard]] std::vector<CountChange> counts() const;

private:
    /// A player whose place the batch moves.
    struct Move {
        std::optional<std::int64_t> oldKey;
        /// Where the player ends: nothing when removed.
        std::optional<std::int64_t> newScore;
        /// The position in the batch of the report that reached newScore.
        std::size_t reachedAt = 0;
    };

    void depart(std::int64_t key);
    [[nodiscard]] std::optional<std::int64_t> arrive(std::int64_t score);
    void add(int level, std::int64_t bucket, std::int64_t players);

    std::map<std::string, StoredPlace> m_places;
    std::map<std::string, Move> m_moves;
    std::size_t m_counted = 0;
    std::map<std::int64_t, ScoreRow> m_scoresBefore;
    std::map<std::int64_t, ScoreRow> m_scores;
    std::map<std::pair<int, std::int64_t>, std::int64_t> m_changes;
};

} // namespace rankd

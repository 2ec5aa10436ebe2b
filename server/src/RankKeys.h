#pragma once

#include <cstdint>

namespace rankd {

/// The global order as numbers, and the count rows that make a rank a sum
/// of a few rows instead of a count of everyone above.
///
/// Every ranked player has a place key: the best score, inverted so that
/// smaller is better, in the high 32 bits, and their arrival at that score
/// (1 for the first player to reach it, 2 for the next ...) in the low 32.
/// Keys are unique and sort exactly like the leaderboard: best score first,
/// then whoever reached it first.
///
/// The rank of a key is 1 + the number of smaller keys. The keys are cut
/// into 16 levels of 4 bits; a count row (level L, bucket B) holds how many
/// keys have `key >> 4L == B`. The number of smaller keys is then, for each
/// level, the sum of the at most 15 buckets that share the key's parent and
/// come before it: a bounded number of rows, whatever the number of players.
///
/// - Levels 0 and 1 are not kept: the players' index counts the at most 255
///   keys that share the key's bits above them.
/// - Level 8 holds one row per score (its players and its arrivals so far).
/// - Levels 9 to 15 group scores; they are always kept.
/// - Levels 2 to 7 split one score's ties by arrival. A score keeps level L
///   only once 16^L players have arrived at it: until then every player of
///   the score is in the level's first bucket, which no rank ever sums.
class RankKeys {
public:
    static constexpr int bitsPerLevel = 4;
    static constexpr int levels = 16;
    static constexpr int firstKeptLevel = 2;
    static constexpr int scoreLevel = 8;
    static constexpr std::int64_t maxScore = 2147483647;
    static constexpr std::int64_t maxArrival = 4294967295;

    /// The key of the `arrival`-th player to reach `score`.
    [[nodiscard]] static constexpr std::int64_t key(std::int64_t score, std::int64_t arrival)
    {
        return ((maxScore - score) << 32) | arrival;
    }
    [[nodiscard]] static constexpr std::int64_t bucket(std::int64_t key, int level)
    {
        return key >> (bitsPerLevel * level);
    }
    /// The level-8 bucket of a score.
    [[nodiscard]] static constexpr std::int64_t scoreBucket(std::int64_t score) { return maxScore - score; }
    /// A score with `arrivals` so far keeps tie level `level` (2 to 7).
    [[nodiscard]] static constexpr bool keepsTieLevel(int level, std::int64_t arrivals)
    {
        return arrivals >= (std::int64_t { 1 } << (bitsPerLevel * level));
    }
};

} // namespace rankd

// The count rows behind the global rank, kept by batches of reports and
// removals as a store keeps them, against a brute-force count of the same
// players: the ranks, the order, and the rows a rebuild from the keys gives.
#include "RankBatch.h"
#include "RankKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace rankd::test {
namespace {

/// The players and the count rows, stored in memory.
class CountedOrder {
public:
    explicit CountedOrder(int players)
    {
        for (int i = 0; i < players; ++i) {
            m_places["p" + std::to_string(i)] = StoredPlace {};
        }
    }

    /// Runs one batch the way the store does: lock, count, lock the scores, settle, write.
    void apply(const std::vector<ScoreReport>& reports, const std::vector<std::string>& removals)
    {
        std::map<std::string, StoredPlace> locked;
        for (const ScoreReport& report : reports) {
            locked.emplace(report.playerId, m_places.at(report.playerId));
        }
        for (const std::string& id : removals) {
            locked.emplace(id, m_places.at(id));
        }
        RankBatch batch(locked);
        for (const std::string& id : removals) {
            ASSERT_TRUE(batch.remove(id));
        }
        for (const std::string& id : removals) {
            m_best.erase(id);
        }
        for (const ScoreReport& report : reports) {
            ASSERT_TRUE(batch.count(report));
            const auto best = m_best.find(report.playerId);
            if (best == m_best.end() || report.score > best->second) {
                m_best[report.playerId] = report.score;
                m_reached[report.playerId] = ++m_events;
            }
        }
        std::map<std::int64_t, ScoreRow> scores;
        for (const std::int64_t bucket : batch.touchedScores()) {
            scores[bucket] = ScoreRow { m_rows[{ RankKeys::scoreLevel, bucket }], m_arrivals[bucket] };
        }
        ASSERT_TRUE(batch.settle(scores));
        for (const auto& [id, place] : batch.places()) {
            m_places[id] = place;
        }
        for (const CountChange& change : batch.counts()) {
            m_rows[{ change.level, change.bucket }] += change.players;
            if (change.level == RankKeys::scoreLevel) {
                m_arrivals[change.bucket] = change.arrivals;
            }
        }
    }

    [[nodiscard]] std::set<std::int64_t> keys() const
    {
        std::set<std::int64_t> keys;
        for (const auto& [id, place] : m_places) {
            if (place.key) {
                keys.insert(*place.key);
            }
        }
        return keys;
    }

    /// The rank as the store's query sums it; `keys` stands for the players' index.
    [[nodiscard]] std::int64_t summedRank(std::int64_t key, const std::set<std::int64_t>& keys) const
    {
        // The players' index: the keys that share all but the lowest two levels.
        auto above = static_cast<std::int64_t>(std::distance(keys.lower_bound((key >> 8) << 8), keys.lower_bound(key)));
        for (int level = RankKeys::firstKeptLevel; level < RankKeys::levels; ++level) {
            const std::int64_t first = (RankKeys::bucket(key, level) >> RankKeys::bitsPerLevel)
                << RankKeys::bitsPerLevel;
            for (std::int64_t bucket = first; bucket < RankKeys::bucket(key, level); ++bucket) {
                const auto row = m_rows.find({ level, bucket });
                above += row == m_rows.end() ? 0 : row->second;
            }
        }
        return above + 1;
    }

    /// Every ranked player, best first, then whoever reached their best first: counted by hand.
    [[nodiscard]] std::vector<std::string> bruteForceOrder() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, place] : m_places) {
            if (place.best) {
                ids.push_back(id);
            }
        }
        std::sort(ids.begin(), ids.end(), [this](const std::string& a, const std::string& b) {
            const std::int64_t left = *m_places.at(a).best;
            const std::int64_t right = *m_places.at(b).best;
            return left != right ? left > right : m_reached.at(a) < m_reached.at(b);
        });
        return ids;
    }

    /// The rows that grouping today's keys gives, without empty ones.
    [[nodiscard]] std::map<std::pair<int, std::int64_t>, std::int64_t> rebuiltRows() const
    {
        std::map<std::pair<int, std::int64_t>, std::int64_t> rows;
        for (const auto& [id, place] : m_places) {
            if (!place.key) {
                continue;
            }
            const std::int64_t arrivals = m_arrivals.at(RankKeys::bucket(*place.key, RankKeys::scoreLevel));
            for (int level = RankKeys::firstKeptLevel; level < RankKeys::levels; ++level) {
                if (level >= RankKeys::scoreLevel || RankKeys::keepsTieLevel(level, arrivals)) {
                    ++rows[{ level, RankKeys::bucket(*place.key, level) }];
                }
            }
        }
        return rows;
    }

    [[nodiscard]] std::map<std::pair<int, std::int64_t>, std::int64_t> keptRows() const
    {
        std::map<std::pair<int, std::int64_t>, std::int64_t> rows;
        for (const auto& [row, players] : m_rows) {
            EXPECT_GE(players, 0) << row.first << "/" << row.second;
            if (players != 0) {
                rows[row] = players;
            }
        }
        return rows;
    }

    [[nodiscard]] const StoredPlace& place(const std::string& id) const { return m_places.at(id); }
    [[nodiscard]] std::int64_t arrivals(std::int64_t score) const
    {
        const auto found = m_arrivals.find(RankKeys::scoreBucket(score));
        return found == m_arrivals.end() ? 0 : found->second;
    }

private:
    std::map<std::string, StoredPlace> m_places;
    std::map<std::pair<int, std::int64_t>, std::int64_t> m_rows;
    std::map<std::int64_t, std::int64_t> m_arrivals;
    /// Each ranked player's best, and when they reached it as a running count of reports.
    std::map<std::string, std::int64_t> m_best;
    std::map<std::string, std::int64_t> m_reached;
    std::int64_t m_events = 0;
};

void expectMatchesBruteForce(const CountedOrder& order)
{
    const std::vector<std::string> expected = order.bruteForceOrder();
    const std::set<std::int64_t> keys = order.keys();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(order.summedRank(*order.place(expected[i]).key, keys), static_cast<std::int64_t>(i + 1))
            << expected[i];
    }
    EXPECT_EQ(order.keptRows(), order.rebuiltRows());
}

TEST(RankBatchTest, SummedRanksEqualABruteForceCountThroughBatchesOfReportsAndRemovals)
{
    constexpr unsigned seed = 20240611;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    constexpr int players = 8000;
    CountedOrder order(players);
    // Mostly a few low scores, so that ties run into thousands and the tie
    // levels begin to be kept; now and then one far up the range.
    std::discrete_distribution<int> lowScore({ 80, 12, 6, 2 });
    std::uniform_int_distribution<int> anyPlayer(0, players - 1);
    std::uniform_int_distribution<int> batchSize(1, 64);
    std::uniform_int_distribution<std::int64_t> anyScore(0, RankKeys::maxScore);
    for (int round = 0; round < 400; ++round) {
        std::vector<ScoreReport> reports;
        std::vector<std::string> removals;
        for (int i = batchSize(random); i > 0; --i) {
            const std::string id = "p" + std::to_string(anyPlayer(random));
            const std::int64_t score = random() % 50 == 0 ? anyScore(random) : lowScore(random);
            reports.push_back({ id, score, round });
        }
        if (round % 25 == 24) {
            removals.push_back("p" + std::to_string(anyPlayer(random)));
        }
        order.apply(reports, removals);
        if (round % 100 == 99) {
            expectMatchesBruteForce(order);
        }
    }
    EXPECT_GE(order.arrivals(0), 4096) << "the second tie level was never kept";
}

TEST(RankBatchTest, APlayerRaisedTwiceInABatchMovesOnceAndArrivesInOrder)
{
    CountedOrder order(3);
    order.apply({ { "p0", 10, 1 }, { "p1", 10, 2 }, { "p0", 20, 3 }, { "p2", 20, 4 }, { "p1", 5, 5 } }, {});
    EXPECT_EQ(order.place("p0").key, RankKeys::key(20, 1));
    EXPECT_EQ(order.place("p2").key, RankKeys::key(20, 2));
    EXPECT_EQ(order.place("p1").key, RankKeys::key(10, 1)) << "p0's 10 was passed in the same batch";
    EXPECT_EQ(order.arrivals(10), 1);
    expectMatchesBruteForce(order);
}

} // namespace
} // namespace rankd::test

// The store on a real database: ranks and lists against a brute-force count
// through groups of reports, a rebuild of the count rows, and a database
// of the first schema version brought up to date.
#include "ProtocolSuite.h"
#include "RankStore.h"
#include "RawSql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace rankd::test {
namespace {

using StoreTest = BackendTest;

/// The players' bests and when each reached it, counted by hand.
class ByHand {
public:
    void report(const std::string& id, std::int64_t score)
    {
        const auto best = m_best.find(id);
        if (best == m_best.end() || score > best->second) {
            m_best[id] = score;
            m_reached[id] = ++m_reports;
        }
    }

    /// Best first, then whoever reached their best first.
    [[nodiscard]] std::vector<std::string> order() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, best] : m_best) {
            ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end(), [this](const std::string& a, const std::string& b) {
            return m_best.at(a) != m_best.at(b) ? m_best.at(a) > m_best.at(b) : m_reached.at(a) < m_reached.at(b);
        });
        return ids;
    }

    [[nodiscard]] std::int64_t best(const std::string& id) const { return m_best.at(id); }

private:
    std::map<std::string, std::int64_t> m_best;
    std::map<std::string, std::int64_t> m_reached;
    std::int64_t m_reports = 0;
};

void login(RankStore& store, const std::string& id)
{
    ASSERT_EQ(store.recordLogin({ id, "Name " + id, "" }, std::nullopt, "hash-" + id, 0, 0), LoginOutcome::Recorded);
}

std::vector<std::string> idsOf(const std::vector<RankEntry>& entries)
{
    std::vector<std::string> ids;
    for (const RankEntry& entry : entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

void expectRanksAsByHand(RankStore& store, const ByHand& byHand)
{
    const std::vector<std::string> order = byHand.order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::optional<Standing> standing = store.standing(order[i]);
        ASSERT_TRUE(standing);
        EXPECT_EQ(standing->rank, static_cast<std::int64_t>(i + 1)) << order[i];
        EXPECT_EQ(standing->score, byHand.best(order[i])) << order[i];
    }
    const std::optional<std::vector<RankEntry>> top = store.topPlayers(50);
    ASSERT_TRUE(top);
    EXPECT_EQ(idsOf(*top),
        std::vector<std::string>(order.begin(), order.begin() + std::min<std::ptrdiff_t>(50, std::ssize(order))));
}

TEST_P(StoreTest, RanksAndTheTopEqualABruteForceCount)
{
    std::unique_ptr<RankStore> store = RankStore::open(m_database, 2);
    ASSERT_TRUE(store);
    constexpr unsigned seed = 7321;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    constexpr int players = 400;
    for (int i = 0; i < players; ++i) {
        login(*store, "p" + std::to_string(i));
    }
    // Mostly one low score, so that more than 256 players tie and the first
    // tie level is kept; some spread far up the range.
    ByHand byHand;
    std::discrete_distribution<int> lowScore({ 85, 10, 5 });
    for (int round = 0; round < 40; ++round) {
        std::vector<ScoreReport> reports;
        for (int i = 0; i < 30; ++i) {
            const std::string id = "p" + std::to_string(random() % players);
            const std::int64_t score
                = random() % 20 == 0 ? static_cast<std::int64_t>(random() % 2147483647) : lowScore(random);
            reports.push_back({ id, score, round });
            byHand.report(id, score);
        }
        const std::optional<std::vector<bool>> counted = store->recordScores(reports);
        ASSERT_TRUE(counted);
        EXPECT_EQ(std::count(counted->begin(), counted->end(), true), std::ssize(reports));
    }
    expectRanksAsByHand(*store, byHand);
    ASSERT_TRUE(store->rebuildRanks());
    expectRanksAsByHand(*store, byHand);
    EXPECT_EQ(store->recordScores(std::vector<ScoreReport> { { "nobody", 5, 0 } }), std::vector<bool> { false });
}

TEST_P(StoreTest, ADatabaseOfTheFirstVersionIsBroughtUpToDate)
{
    // The first version's tables, as its server made them, with three ranked
    // players (two tied at 50: who got there first is ahead) and one unranked.
    const std::string firstVersion = R"sql(
CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, picture TEXT NOT NULL, best_score BIGINT,
    scored_at BIGINT, games BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL);
CREATE INDEX players_order ON players (best_score DESC, scored_at, id);
CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    created_at BIGINT NOT NULL);
CREATE INDEX sessions_by_player ON sessions (player_id, created_at);
CREATE TABLE friends (player_id TEXT NOT NULL REFERENCES players (id) ON DELETE CASCADE, friend_id TEXT NOT NULL,
    PRIMARY KEY (player_id, friend_id));
CREATE TABLE rank_snapshot (player_id TEXT PRIMARY KEY, place BIGINT NOT NULL);
CREATE TABLE meta (name TEXT PRIMARY KEY, value BIGINT NOT NULL);
INSERT INTO meta (name, value) VALUES ('schema_version', 1), ('snapshot_day', 19999);
INSERT INTO players VALUES ('late', 'Late', '', 50, 200, 3, 0), ('top', 'Top', '', 90, 300, 1, 0),
    ('early', 'Early', '', 50, 100, 2, 0), ('idle', 'Idle', '', NULL, NULL, 0, 0);
INSERT INTO sessions VALUES ('kept-hash', 'late', 0);
)sql";
    std::string problem;
    ASSERT_TRUE(runRawSql(m_database, firstVersion, problem)) << problem;
    std::unique_ptr<RankStore> store = RankStore::open(m_database, 1);
    ASSERT_TRUE(store);
    const std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> places
        = { { "top", 1, 90 }, { "early", 2, 50 }, { "late", 3, 50 }, { "idle", 0, 0 } };
    for (const auto& [id, rank, score] : places) {
        const std::optional<Standing> standing = store->standing(id);
        ASSERT_TRUE(standing);
        EXPECT_EQ(std::pair(standing->rank, standing->score), std::pair(rank, score)) << id;
    }
    EXPECT_EQ(store->ownerOfSession("kept-hash", 0)->playerId, "late");
    EXPECT_EQ(store->gamesPlayed("late"), 3);
    // New reports join the order behind those already there.
    ASSERT_EQ(store->recordScores(std::vector<ScoreReport> { { "idle", 50, 400 } }), std::vector<bool> { true });
    EXPECT_EQ(idsOf(store->topPlayers(10).value()), (std::vector<std::string> { "top", "early", "late", "idle" }));
    // And a second start finds it done.
    store.reset();
    store = RankStore::open(m_database, 1);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->standing("idle")->rank, 4);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Store, StoreTest, ::testing::Values(RANKD_TEST_BACKEND), BackendName());

} // namespace rankd::test

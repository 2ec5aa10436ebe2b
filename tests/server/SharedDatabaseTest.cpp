// Three yarrowbit-rankd programs on one PostgreSQL database, reported to
// at once: every game counts, every server gives the same lists and ranks,
// the ranks agree with a count by hand, and the day's snapshot is taken once.
#include "RankStore.h"
#include "RankdClient.h"
#include "support/TempDir.h"
#include "ServerProcess.h"
#include "TestBackend.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace rankd::test {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(SharedDatabaseTest, ThreeServersReportingAtOnceAgreeWithACountByHand)
{
    TestBackend& backend = postgresBackend();
    const std::optional<std::string> database = backend.freshDatabase();
    ASSERT_TRUE(database) << backend.problem();
    std::vector<std::unique_ptr<yb::test::TempDir>> directories;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < 3; ++i) {
        directories.push_back(std::make_unique<yb::test::TempDir>());
        servers.push_back(std::make_unique<ServerProcess>(
            directories.back()->path(), *database, std::vector<std::string> { "--list-size", "100" }));
        ASSERT_TRUE(servers.back()->running()) << servers.back()->log();
    }

    constexpr int players = 40;
    constexpr int clients = 6;
    constexpr int reportsEach = 40;
    constexpr unsigned seed = 424242;
    std::printf("seed %u\n", seed);
    // Each player logs in on one server; their reports then go to any of them.
    std::vector<std::string> sessions;
    for (int p = 0; p < players; ++p) {
        RankdClient client(servers[p % 3]->base());
        sessions.push_back(client.login("p" + std::to_string(p), "Player " + std::to_string(p)));
        ASSERT_FALSE(sessions.back().empty()) << p;
    }
    std::mutex mutex;
    std::map<std::string, std::int64_t> best;
    std::map<std::string, std::int64_t> games;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::mt19937 random(seed + static_cast<unsigned>(c));
            std::vector<std::unique_ptr<RankdClient>> perServer;
            for (const auto& server : servers) {
                perServer.push_back(std::make_unique<RankdClient>(server->base()));
            }
            for (int i = 0; i < reportsEach; ++i) {
                const int p = static_cast<int>(random() % players);
                // Few distinct scores, so that ties are common.
                const std::int64_t score = random() % 12;
                const Answer answer = perServer[random() % 3]->report(sessions[p], std::to_string(score));
                EXPECT_EQ(answer.code, "00") << answer.body;
                const std::lock_guard lock(mutex);
                const std::string id = "p" + std::to_string(p);
                best[id] = std::max(best.count(id) ? best[id] : -1, score);
                ++games[id];
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    std::vector<std::unique_ptr<RankdClient>> readers;
    for (const auto& server : servers) {
        readers.push_back(std::make_unique<RankdClient>(server->base()));
    }
    const Answer first = readers[0]->global(sessions[0]);
    const std::vector<ListRow> order = RankdClient::rows(first);
    ASSERT_EQ(order.size(), best.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ListRow& row = order[i];
        EXPECT_EQ(row.score, best.at(row.uuid1)) << row.uuid1;
        std::int64_t above = 0;
        for (const auto& [id, score] : best) {
            above += score > row.score ? 1 : 0;
        }
        // Among equal scores the servers may have met them in any order; above them all, none.
        EXPECT_GE(static_cast<std::int64_t>(i), above) << row.uuid1;
        if (i > 0) {
            EXPECT_GE(order[i - 1].score, row.score) << row.uuid1;
        }
    }
    for (int p = 0; p < players; ++p) {
        const std::string id = "p" + std::to_string(p);
        const auto place
            = std::find_if(order.begin(), order.end(), [&](const ListRow& row) { return row.uuid1 == id; });
        const std::pair<std::int64_t, std::int64_t> expected = place == order.end()
            ? std::pair<std::int64_t, std::int64_t>(0, 0)
            : std::pair<std::int64_t, std::int64_t>(place - order.begin() + 1, place->score);
        for (std::size_t s = 0; s < readers.size(); ++s) {
            const Answer global = readers[s]->global(sessions[p]);
            EXPECT_EQ(RankdClient::own(global), expected) << id << " on server " << s;
            EXPECT_EQ(RankdClient::rows(global), order) << "server " << s;
            EXPECT_EQ(readers[s]->friends(sessions[p]).body, readers[0]->friends(sessions[p]).body) << id;
        }
    }

    std::unique_ptr<RankStore> store = RankStore::open(*database, 1);
    ASSERT_TRUE(store);
    for (const auto& [id, count] : games) {
        EXPECT_EQ(store->gamesPlayed(id), count) << id;
    }
    std::size_t snapshots = 0;
    for (auto& server : servers) {
        EXPECT_EQ(server->stop(), 0);
        snapshots += occurrences(server->log(), "took the rank snapshot");
    }
    EXPECT_EQ(snapshots, 1u) << "the day's snapshot is taken once between the servers";
}

} // namespace
} // namespace rankd::test

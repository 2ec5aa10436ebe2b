// The operator's command, `yarrowbit-rankd admin`, on the store of the
// running program: a player's record, a forged best score taken away, an id
// banned and let back in, and what the server answers afterwards.
#include "ChildProcess.h"
#include "ProtocolSuite.h"
#include "RankStore.h"
#include "RankdClient.h"
#include "support/TempDir.h"
#include "ServerProcess.h"

#include <csignal>
#include <fstream>
#include <thread>

namespace rankd::test {
namespace {

using Place = std::pair<std::int64_t, std::int64_t>;

class AdminTest : public BackendTest {
protected:
    /// Runs `yarrowbit-rankd admin --db DATABASE args...`; its exit code, its output in `output`.
    std::optional<int> admin(std::vector<std::string> args, std::string& output)
    {
        args.insert(args.begin(), { RANKD_BINARY, "admin", "--db", m_database });
        const std::filesystem::path file = m_scratch.path() / ("admin-" + std::to_string(++m_runs) + ".txt");
        const std::optional<int> code = ChildProcess::run({ args, file, m_scratch.path() }, std::chrono::seconds(30));
        std::ifstream in(file);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return code;
    }

    yb::test::TempDir m_scratch;
    int m_runs = 0;
};

TEST_P(AdminTest, ShowsAPlayerTakesAForgedScoreAwayAndBans)
{
    yb::test::TempDir work;
    ServerProcess server(work.path(), m_database);
    ASSERT_TRUE(server.running()) << server.log();
    RankdClient client(server.base());
    const std::string ann = client.login("ann", "Ann");
    const std::string cheat = client.login("cheat", "Cheat");
    ASSERT_EQ(client.report(ann, "40").code, "00");
    ASSERT_EQ(client.report(cheat, "2147483647").code, "00");

    std::string output;
    EXPECT_EQ(admin({ "show", "cheat" }, output), 0) << output;
    for (const char* line : { "id        cheat\n", "name      Cheat\n", "best      2147483647\n", "rank      1\n",
             "games     1\n", "sessions  1\n", "banned    no\n" }) {
        EXPECT_NE(output.find(line), std::string::npos) << line << output;
    }
    EXPECT_EQ(admin({ "remove-score", "cheat" }, output), 0) << output;
    EXPECT_EQ(RankdClient::own(client.global(ann)), Place(1, 40));
    EXPECT_EQ(RankdClient::own(client.global(cheat)), Place(0, 0));
    EXPECT_EQ(RankStore::open(m_database, 1)->gamesPlayed("cheat"), 1) << "the games played stay counted";

    EXPECT_EQ(admin({ "ban", "cheat" }, output), 0) << output;
    // The server trusts a session it looked up for a few seconds before it asks again.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.bestScore(cheat).code != "02" && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(client.bestScore(cheat).code, "02") << "the sessions are gone";
    EXPECT_EQ(client.loginAnswer("cheat", "Cheat").code, "05");
    EXPECT_EQ(admin({ "show", "cheat" }, output), 0);
    EXPECT_NE(output.find("banned    yes\n"), std::string::npos) << output;
    EXPECT_NE(output.find("rank      unranked\n"), std::string::npos) << output;
    EXPECT_EQ(admin({ "unban", "cheat" }, output), 0) << output;
    EXPECT_FALSE(client.login("cheat").empty());
    EXPECT_EQ(admin({ "unban", "cheat" }, output), 1) << "not banned any more";
    EXPECT_EQ(admin({ "rebuild-ranks" }, output), 0) << output;
    EXPECT_EQ(RankdClient::own(client.global(ann)), Place(1, 40));
}

TEST_P(AdminTest, ACrashAfterALookFromAnotherProcessLosesNoAnsweredReport)
{
    yb::test::TempDir work;
    std::string session;
    {
        ServerProcess server(work.path(), m_database);
        ASSERT_TRUE(server.running()) << server.log();
        RankdClient client(server.base());
        session = client.login("ann", "Ann");
        ASSERT_EQ(client.report(session, "10").code, "00");
        std::string output;
        ASSERT_EQ(admin({ "show", "ann" }, output), 0) << output;
        ASSERT_EQ(client.report(session, "20").code, "00");
        ::kill(server.pid(), SIGKILL);
        static_cast<void>(server.stop());
    }
    // A crash leaves the port file behind.
    std::filesystem::remove(work.path() / "rankd.port");
    ServerProcess again(work.path(), m_database);
    ASSERT_TRUE(again.running()) << again.log();
    EXPECT_EQ(RankdClient(again.base()).bestScore(session).json["score"].GetInt(), 20);
    EXPECT_EQ(again.stop(), 0);
}

TEST_P(AdminTest, UnknownIdsAndBadCommandLines)
{
    std::string output;
    EXPECT_EQ(admin({ "show", "nobody" }, output), 1);
    EXPECT_NE(output.find("no player nobody"), std::string::npos) << output;
    EXPECT_EQ(admin({ "remove-score", "nobody" }, output), 1);
    // An id may be banned before it ever logs in.
    EXPECT_EQ(admin({ "ban", "nobody" }, output), 0);
    EXPECT_EQ(admin({ "show", "nobody" }, output), 1);
    EXPECT_NE(output.find("(banned)"), std::string::npos) << output;
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>> {
             {}, { "show" }, { "show", "a,b" }, { "drop", "ann" }, { "ban", "a", "b" } }) {
        EXPECT_EQ(admin(bad, output), 2) << (bad.empty() ? "(nothing)" : bad.front());
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Admin, AdminTest, ::testing::Values(RANKD_TEST_BACKEND), BackendName());

} // namespace rankd::test

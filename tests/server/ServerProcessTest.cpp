// The real program: started on a free port, stopped by SIGTERM, started
// again on the same database.
#include "ServerProcess.h"
#include "ProtocolSuite.h"
#include "RankdClient.h"
#include "support/TempDir.h"

namespace rankd::test {
namespace {

using ServerProcessTest = BackendTest;

TEST_P(ServerProcessTest, StopsOnSigtermAndARestartLosesNothing)
{
    yb::test::TempDir work;
    std::string session;
    std::string globalBefore;
    {
        ServerProcess server(work.path(), m_database);
        ASSERT_TRUE(server.running()) << server.log();
        RankdClient client(server.base());
        session = client.login("ann", "Ann");
        for (const char* score : { "33", "66", "50" }) {
            EXPECT_EQ(client.report(session, score).code, "00");
        }
        globalBefore = client.global(session).body;
        EXPECT_EQ(server.stop(), 0);
        const std::string log = server.log();
        EXPECT_NE(log.find("rankd: stopped"), std::string::npos) << log;
        EXPECT_NE(log.find("login: player ann"), std::string::npos) << log;
        EXPECT_EQ(log.find(session.substr(session.find('=') + 1)), std::string::npos) << "a session in the log";
        EXPECT_FALSE(std::filesystem::exists(work.path() / "rankd.port"));
    }
    ServerProcess again(work.path(), m_database);
    ASSERT_TRUE(again.running()) << again.log();
    RankdClient client(again.base());
    EXPECT_EQ(client.bestScore(session).json["score"].GetInt(), 66);
    EXPECT_EQ(client.global(session).body, globalBefore);
    EXPECT_EQ(again.stop(), 0);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Program, ServerProcessTest, ::testing::Values(RANKD_TEST_BACKEND), BackendName());

} // namespace rankd::test

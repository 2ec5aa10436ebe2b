// The HTTP front under connections that misbehave or merely linger: idle
// keep-alive connections beyond the number of workers, requests dripped a
// byte at a time, request framings a proxy could read differently, a stop
// while connections are open.
#include "InProcessServer.h"
#include "RankdClient.h"
#include "RawConnection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace rankd::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* bestScoreRequest = "GET /bestscore/vantu/Zephrix/facebook HTTP/1.1\r\nHost: rankd\r\n\r\n";

class ConnectionTest : public ::testing::Test {
protected:
    /// Starts the server with two workers and the given front settings.
    [[nodiscard]] bool start(HttpSettings http = {})
    {
        http.threads = 2;
        m_server = std::make_unique<InProcessServer>(
            (m_scratch.path() / "rankd.sqlite").string(), m_clock, ServiceSettings {}, http);
        return m_server->running();
    }

    [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(m_server->port()); }

    yb::test::TempDir m_scratch;
    ManualClock m_clock;
    std::unique_ptr<InProcessServer> m_server;
};

TEST_F(ConnectionTest, IdleKeepAliveConnectionsHoldNoWorker)
{
    ASSERT_TRUE(start());
    // Far more idle keep-alive connections than workers, each used once, as
    // the game's pooled connections are.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 200; ++i) {
        auto connection = std::make_unique<RawConnection>(m_server->port());
        ASSERT_TRUE(connection->send(bestScoreRequest)) << i;
        ASSERT_EQ(statusOf(connection->readAnswer(5s).value_or("")), 401) << i;
        idle.push_back(std::move(connection));
    }
    // A newcomer is answered while they all stay open, well within the idle time-out.
    RankdClient newcomer(base());
    newcomer.setTimeout(5s);
    const std::string session = newcomer.login("ann");
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(newcomer.report(session, "42").code, "00");
    EXPECT_EQ(newcomer.bestScore(session).json["score"].GetInt(), 42);
    // And every idle connection still serves its next request.
    for (std::size_t i = 0; i < idle.size(); ++i) {
        ASSERT_TRUE(idle[i]->send(bestScoreRequest)) << i;
        EXPECT_EQ(statusOf(idle[i]->readAnswer(5s).value_or("")), 401) << i;
    }
}

TEST_F(ConnectionTest, DrippedRequestsAreCutAtTheDeadlineWhileOthersAreServed)
{
    HttpSettings http;
    http.requestDeadline = 1s;
    ASSERT_TRUE(start(http));
    std::vector<std::unique_ptr<RawConnection>> drippers;
    for (int i = 0; i < 8; ++i) {
        auto dripper = std::make_unique<RawConnection>(m_server->port());
        ASSERT_TRUE(dripper->send("GET /bestscore/vantu/Zephrix/facebook HTTP/1.1\r\nHo"));
        drippers.push_back(std::move(dripper));
    }
    const auto start = std::chrono::steady_clock::now();
    RankdClient other(base());
    other.setTimeout(5s);
    std::vector<std::optional<std::chrono::steady_clock::duration>> cut(drippers.size());
    std::size_t open = drippers.size();
    // A byte every 100 ms to each dripper keeps every read well inside the
    // read time-out; only the request's deadline can end them.
    while (open > 0 && std::chrono::steady_clock::now() - start < 5s) {
        for (std::size_t i = 0; i < drippers.size(); ++i) {
            if (!cut[i] && (drippers[i]->closedByPeer(0ms) || !drippers[i]->send("x"))) {
                cut[i] = std::chrono::steady_clock::now() - start;
                --open;
            }
        }
        EXPECT_EQ(other.bestScore("").code, "01") << "served beside the drippers";
        std::this_thread::sleep_for(100ms);
    }
    for (std::size_t i = 0; i < drippers.size(); ++i) {
        ASSERT_TRUE(cut[i]) << i << ": never cut";
        EXPECT_GE(*cut[i], 900ms) << i << ": cut before the deadline";
        EXPECT_LT(*cut[i], 3s) << i << ": not cut at the deadline";
    }
}

TEST_F(ConnectionTest, FramingsAProxyCouldReadOtherwiseAreRefused)
{
    ASSERT_TRUE(start());
    const std::string head = "POST /vantu/Zephrix?ch=facebook HTTP/1.1\r\nHost: rankd\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::vector<std::tuple<std::string, std::string, int>> requests = {
        { "one length", head + "Content-Length: 5\r\n\r\nid=ab", 200 },
        { "chunked alone", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nid=ab\r\n0\r\n\r\n", 200 },
        { "two equal lengths", head + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nid=ab", 400 },
        { "two lengths", head + "Content-Length: 5\r\nContent-Length: 2\r\n\r\nid=ab", 400 },
        { "a list of lengths", head + "Content-Length: 5, 5\r\n\r\nid=ab", 400 },
        { "length, then chunked",
            head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nid=ab\r\n0\r\n\r\n", 400 },
        { "chunked, then length",
            head + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n5\r\nid=ab\r\n0\r\n\r\n", 400 },
        { "another coding and a length", head + "Transfer-Encoding: gzip\r\nContent-Length: 5\r\n\r\nid=ab", 400 },
        { "a coding that does not end in chunked", head + "Transfer-Encoding: chunked, gzip\r\n\r\n", 400 },
        { "headers over the limit", head + "X-Padding: " + std::string(9000, 'p') + "\r\n\r\n", 431 },
    };
    for (const auto& [what, request, status] : requests) {
        RawConnection connection(m_server->port());
        ASSERT_TRUE(connection.send(request)) << what;
        const std::string answer = connection.readAnswer(5s).value_or("");
        EXPECT_EQ(statusOf(answer), status) << what << ":\n" << answer;
        if (status != 200) {
            EXPECT_NE(answer.find("\"code\":\"03\""), std::string::npos) << what << ":\n" << answer;
            EXPECT_TRUE(connection.closedByPeer(5s)) << what << ": the connection must not be read on";
        }
    }
}

TEST_F(ConnectionTest, AStopClosesIdleConnectionsAtOnce)
{
    ASSERT_TRUE(start());
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 20; ++i) {
        auto connection = std::make_unique<RawConnection>(m_server->port());
        ASSERT_TRUE(connection->send(bestScoreRequest));
        ASSERT_EQ(statusOf(connection->readAnswer(5s).value_or("")), 401);
        idle.push_back(std::move(connection));
    }
    RawConnection started(m_server->port());
    ASSERT_TRUE(started.send("GET /bestscore/vantu/Zephrix/facebook HTTP/1.1\r\n"));
    // Time for the server to read the first line: from then on the request is in hand.
    std::this_thread::sleep_for(200ms);
    std::thread stopper([this] { m_server.reset(); });
    // The request begun before the stop is still answered, then closed.
    ASSERT_TRUE(started.send("Host: rankd\r\n\r\n"));
    const std::string answer = started.readAnswer(5s).value_or("");
    EXPECT_EQ(statusOf(answer), 401) << answer;
    EXPECT_TRUE(started.closedByPeer(5s));
    for (std::size_t i = 0; i < idle.size(); ++i) {
        EXPECT_TRUE(idle[i]->closedByPeer(5s)) << i << " waited for its idle time-out";
    }
    stopper.join();
}

} // namespace
} // namespace rankd::test

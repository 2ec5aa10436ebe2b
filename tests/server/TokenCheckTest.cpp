// Logins checked with a stand-in of the social network's introspection
// endpoint on loopback: a token of the id passes, a token of another id or
// of nobody is refused, and a slow, failing or absent endpoint refuses the
// login within the time-out while the workers go on serving.
#include "InProcessServer.h"
#include "RankdClient.h"
#include "support/TempDir.h"
#include "SelfSignedCertificate.h"
#include "TokenVerifier.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace rankd::test {
namespace {

using namespace std::chrono_literals;

/// The social network: each token belongs to the id after "token-"; "slow"
/// answers after a second, "broken" with 500 and "nobody" with 401.
class StandInNetwork {
public:
    explicit StandInNetwork(httplib::Server& server)
        : m_server(server)
    {
        m_server.Post("/introspect", [this](const httplib::Request& request, httplib::Response& response) {
            ++m_checks;
            const std::string token = request.get_param_value("token");
            m_lastId = request.get_param_value("id");
            if (token == "slow") {
                std::this_thread::sleep_for(1s);
            }
            if (token == "broken") {
                response.status = 500;
                return;
            }
            if (token == "nobody") {
                response.status = 401;
                response.set_content(R"({"error":"invalid token"})", "application/json");
                return;
            }
            response.set_content(R"({"id":")" + token.substr(token.find('-') + 1) + R"("})", "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~StandInNetwork()
    {
        m_server.stop();
        m_thread.join();
    }
    StandInNetwork(const StandInNetwork&) = delete;
    StandInNetwork& operator=(const StandInNetwork&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] int checks() const { return m_checks; }
    [[nodiscard]] std::string lastId() const { return m_lastId; }

private:
    httplib::Server& m_server;
    int m_port = 0;
    std::atomic<int> m_checks = 0;
    std::string m_lastId;
    std::thread m_thread;
};

class TokenCheckTest : public ::testing::Test {
protected:
    /// Starts the ranking server with two workers and the token check at `url`.
    [[nodiscard]] bool start(const std::string& url, const std::filesystem::path& trusted = {})
    {
        HttpSettings http;
        http.threads = 2;
        FrontSettings front;
        front.verifier = VerifierSettings { url, 500ms, trusted };
        m_server = std::make_unique<InProcessServer>(
            (m_scratch.path() / "rankd.sqlite").string(), m_clock, ServiceSettings {}, http, front);
        return m_server->running();
    }

    [[nodiscard]] Answer loginWith(const std::string& id, const std::string& token) const
    {
        RankdClient client("http://127.0.0.1:" + std::to_string(m_server->port()));
        return client.post("/vantu/Zephrix?ch=facebook", "token=" + token + "&id=" + id + "&name=N&picture=");
    }

    yb::test::TempDir m_scratch;
    ManualClock m_clock;
    std::unique_ptr<InProcessServer> m_server;
};

TEST_F(TokenCheckTest, ATokenOfTheIdPassesAndOthersAreRefused)
{
    httplib::Server endpoint;
    StandInNetwork network(endpoint);
    ASSERT_TRUE(start("http://127.0.0.1:" + std::to_string(network.port()) + "/introspect"));
    const std::vector<std::tuple<std::string, std::string, int, std::string>> logins = {
        { "ann", "token-ann", 200, "00" },
        { "ann", "token-bob", 403, "09" },
        { "ann", "nobody", 403, "09" },
        { "ann", "", 403, "09" },
        { "ann", "broken", 503, "10" },
    };
    for (const auto& [id, token, status, code] : logins) {
        const Answer answer = loginWith(id, token);
        EXPECT_EQ(answer.status, status) << token;
        EXPECT_EQ(answer.code, code) << token;
        EXPECT_EQ(answer.setCookie.empty(), status != 200) << token;
    }
    EXPECT_EQ(network.checks(), 4) << "an empty token is refused without asking";
    EXPECT_EQ(network.lastId(), "ann");
}

TEST_F(TokenCheckTest, ASlowOrAbsentNetworkRefusesWithinTheTimeOutAndHoldsNoWorker)
{
    httplib::Server endpoint;
    StandInNetwork network(endpoint);
    ASSERT_TRUE(start("http://127.0.0.1:" + std::to_string(network.port()) + "/introspect"));
    // More slow checks at once than there are workers.
    std::vector<std::thread> slow;
    std::vector<Answer> answers(4);
    std::vector<std::chrono::steady_clock::duration> took(4);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        slow.emplace_back([&, i] {
            const auto start = std::chrono::steady_clock::now();
            answers[i] = loginWith("ann", "slow");
            took[i] = std::chrono::steady_clock::now() - start;
        });
    }
    std::this_thread::sleep_for(100ms);
    RankdClient other("http://127.0.0.1:" + std::to_string(m_server->port()));
    other.setTimeout(300ms);
    EXPECT_EQ(other.bestScore("").code, "01") << "served while the checks wait";
    for (std::thread& thread : slow) {
        thread.join();
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].code, "10") << i;
        EXPECT_LT(took[i], 1500ms) << i << ": not refused at the time-out";
    }
}

TEST_F(TokenCheckTest, AnEndpointThatIsNotThereRefusesTheLogin)
{
    // A port that was free a moment ago, and on which nobody listens.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    ::close(probe);
    ASSERT_TRUE(start("http://127.0.0.1:" + std::to_string(port) + "/introspect"));
    EXPECT_EQ(loginWith("ann", "token-ann").code, "10");
}

TEST_F(TokenCheckTest, OverHttpsTheNetworksCertificateIsChecked)
{
    const std::filesystem::path certificate = m_scratch.path() / "cert.pem";
    const std::filesystem::path key = m_scratch.path() / "key.pem";
    ASSERT_TRUE(writeSelfSignedCertificate(certificate, key));
    httplib::SSLServer endpoint(certificate.c_str(), key.c_str());
    StandInNetwork network(endpoint);
    const std::string url = "https://127.0.0.1:" + std::to_string(network.port()) + "/introspect";
    ASSERT_TRUE(start(url, certificate));
    EXPECT_EQ(loginWith("ann", "token-ann").code, "00");
    EXPECT_EQ(network.checks(), 1);
    // Trusting another certificate than the endpoint's, no token is sent to it.
    const std::filesystem::path other = m_scratch.path() / "other.pem";
    ASSERT_TRUE(writeSelfSignedCertificate(other, m_scratch.path() / "other-key.pem"));
    ASSERT_TRUE(start(url, other));
    EXPECT_EQ(loginWith("ann", "token-ann").code, "10");
    EXPECT_EQ(network.checks(), 1);
    EXPECT_FALSE(start(url, m_scratch.path() / "missing.pem")) << "no certificates to trust, no server";
}

TEST(TokenVerifierTest, TakesTheAddressApart)
{
    const std::vector<std::tuple<std::string, bool, std::string, std::string, std::string>> addresses = {
        { "https://graph.example/debug_token", true, "graph.example", "443", "/debug_token" },
        { "http://127.0.0.1:8080/check?app=1", false, "127.0.0.1", "8080", "/check?app=1" },
        { "http://[::1]:81", false, "::1", "81", "/" },
        { "https://id.example?x=1", true, "id.example", "443", "/?x=1" },
    };
    for (const auto& [url, tls, host, port, target] : addresses) {
        const std::optional<VerifierEndpoint> endpoint = TokenVerifier::endpointOf(url);
        ASSERT_TRUE(endpoint) << url;
        EXPECT_EQ(endpoint->tls, tls) << url;
        EXPECT_EQ(endpoint->host, host) << url;
        EXPECT_EQ(endpoint->port, port) << url;
        EXPECT_EQ(endpoint->target, target) << url;
    }
    for (const char* url : { "ftp://x/", "http://", "http://host:port/", "https://user@host/", "graph.example" }) {
        EXPECT_FALSE(TokenVerifier::endpointOf(url)) << url;
    }
}

} // namespace
} // namespace rankd::test

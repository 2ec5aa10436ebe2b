#include "http/HttpClient.h"

#include "support/LoopbackServer.h"
#include "MainQueue.h"
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace yb {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::MainQueue;

/// What one request's callback saw.
struct Delivery {
    int calls = 0;
    // Starts true and can only fall to false, so it means something only once calls is above 0.
    bool onPumpThread = true;
    HttpResponse response;
};

// Keeps a reference to the delivery, which must therefore outlive any callback that can still run.
// The thread that calls this function is taken to be the one that pumps.
HttpClient::Callback recordInto(Delivery& delivery)
{
    return [&delivery, pumpThread = std::this_thread::get_id()](const HttpResponse& response) {
        ++delivery.calls;
        // The conjunction makes a miss stick: one call on a wrong thread can't be covered up by a
        // later one on the right thread.
        delivery.onPumpThread = delivery.onPumpThread && std::this_thread::get_id() == pumpThread;
        delivery.response = response;
    };
}

HttpRequest get(std::string url)
{
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

/// A TCP port on loopback that is bound but not listening, so a connection
/// to it is refused for as long as the object lives.
class RefusingPort {
public:
    RefusingPort()
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // Zeroing leaves the port at 0, which makes bind() pick a free one; getsockname() then
        // reads back which it was.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        // The address holds the port in network byte order.
        m_port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(m_socket); }
    // A copy would close the same socket twice.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    [[nodiscard]] int port() const { return m_port; }

private:
    int m_socket;
    int m_port = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    static HttpClientSettings smallCap()
    {
        HttpClientSettings settings;
        // The cap that HttpBodyCapTest probes from both sides, with bodies of 1024 and 1025 bytes.
        settings.maxBodyBytes = 1024;
        return settings;
    }

    /// Sends and pumps until the answer is delivered; checks that it came
    /// once and on this thread.
    HttpResponse fetch(HttpRequest request)
    {
        Delivery delivery;
        m_client->send(std::move(request), recordInto(delivery));
        EXPECT_TRUE(m_queue.pumpUntil([&] { return delivery.calls > 0; }));
        // Runs whatever else is queued, so that a second delivery of the same answer would show in
        // the count.
        m_queue.drain();
        EXPECT_EQ(delivery.calls, 1);
        EXPECT_TRUE(delivery.onPumpThread);
        return delivery.response;
    }

    // Members are destroyed in reverse order, so the client goes first and the queue it posts to
    // goes last.
    MainQueue m_queue;
    LoopbackServer m_server;
    std::unique_ptr<HttpClient> m_client = std::make_unique<HttpClient>(m_queue.poster(), smallCap());
};

TEST_F(HttpClientTest, OkAnswerCarriesStatusHeadersAndBody)
{
    const HttpResponse response = fetch(get(m_server.url("/ok")));
    EXPECT_TRUE(response.succeeded());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello");
    EXPECT_TRUE(response.headerBlock.starts_with("HTTP/1.1 200"));
    EXPECT_NE(response.headerBlock.find("X-Yarrow: bit\r\n"), std::string::npos);
    EXPECT_TRUE(response.error.empty());
}

TEST_F(HttpClientTest, NotFoundIsAnAnswerButNoSuccess)
{
    const HttpResponse response = fetch(get(m_server.url("/missing")));
    EXPECT_FALSE(response.succeeded());
    // A 404 is a complete answer with a status and a body, so it counts as answered without having
    // succeeded.
    EXPECT_TRUE(response.answered());
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "nope");
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectFailure)
{
    // Must stay in scope during the fetch, since the port is held for as long as this object
    // lives.
    const RefusingPort port;
    const HttpResponse response = fetch(get("http://127.0.0.1:" + std::to_string(port.port()) + "/ok"));
    EXPECT_EQ(response.failure(), HttpFailure::Connect);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, AnswerSlowerThanTheTotalTimeOutFails)
{
    HttpClientSettings settings;
    settings.totalTimeout = 300ms;
    // Replaces the fixture's client; these settings are the defaults apart from the total
    // time-out, so the small body cap is gone.
    m_client = std::make_unique<HttpClient>(m_queue.poster(), settings);
    const HttpResponse response = fetch(get(m_server.url("/slow")));
    EXPECT_EQ(response.failure(), HttpFailure::TimedOut);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, TagComesBackWithTheAnswer)
{
    HttpRequest request = get(m_server.url("/ok"));
    request.tag = "rank";
    // fetch() takes its argument by value, so the request keeps its tag and can be changed and
    // sent again.
    EXPECT_EQ(fetch(request).tag, "rank");
    // Nine hops are over the limit of three and the empty URL below is refused outright, so the
    // tag is checked on two failures as well as on a success.
    request.url = m_server.url("/redirect/9");
    EXPECT_EQ(fetch(request).tag, "rank");
    request.url.clear();
    EXPECT_EQ(fetch(request).tag, "rank");
}

struct BodyCase {
    std::size_t size;
    bool chunked; // no Content-Length, so only the running count can stop it
    bool fits;
};

class HttpBodyCapTest : public HttpClientTest, public ::testing::WithParamInterface<BodyCase> { };

// The cap is inclusive: 1024 bytes fit and 1025 don't, whether the length is declared or the body
// arrives in chunks. A body that is too large is dropped whole, so the callback doesn't get a
// truncated one.
TEST_P(HttpBodyCapTest, BodyOverTheCapFails)
{
    const BodyCase& body = GetParam();
    const HttpResponse response
        = fetch(get(m_server.url("/bytes/" + std::to_string(body.size) + (body.chunked ? "?chunked=1" : ""))));
    if (body.fits) {
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body.size(), body.size);
    } else {
        EXPECT_EQ(response.failure(), HttpFailure::TooLarge);
        EXPECT_TRUE(response.body.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HttpBodyCapTest,
    ::testing::Values(BodyCase { 1024, false, true }, BodyCase { 1024, true, true }, BodyCase { 1025, false, false },
        BodyCase { 1025, true, false }, BodyCase { 200'000, true, false }),
    [](const ::testing::TestParamInfo<BodyCase>& param) {
        // Test names must be unique within the suite, and size with transfer kind is:
        // "1025Declared" and "1025Chunked".
        return std::to_string(param.param.size) + (param.param.chunked ? "Chunked" : "Declared");
    });

TEST_F(HttpClientTest, PostBodyAndCustomHeadersReachTheServer)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = m_server.url("/echo");
    request.headers = { "X-Token: abc123", "Content-Type: application/json" };
    // Over curl's threshold for "Expect: 100-continue".
    request.body = "{\"score\":" + std::string(2000, '7') + "}";
    const HttpResponse response = fetch(request);
    EXPECT_EQ(response.status, 200);
    // The server answers with the length it received: 9 characters up to the colon, 2000 digits
    // and the closing brace make "2010".
    EXPECT_EQ(response.body, std::to_string(request.body.size()));
    const LoopbackServer::Seen seen = m_server.lastPost();
    EXPECT_EQ(seen.body, request.body);
    EXPECT_EQ(seen.token, "abc123");
    EXPECT_EQ(seen.contentType, "application/json");
}

TEST_F(HttpClientTest, RequestsRunConcurrently)
{
    // Each /gate answer waits until all of them are at the server at once.
    std::vector<Delivery> deliveries(LoopbackServer::gateWidth);
    // Takes the default settings instead of the fixture's small cap.
    m_client = std::make_unique<HttpClient>(m_queue.poster());
    // The callbacks refer to the vector's elements, so it has its full size from the start and
    // must not grow while requests are running.
    for (Delivery& delivery : deliveries) {
        m_client->send(get(m_server.url("/gate")), recordInto(delivery));
    }
    const auto allDone = [&] {
        return std::all_of(deliveries.begin(), deliveries.end(), [](const Delivery& d) { return d.calls > 0; });
    };
    // If requests ran one at a time, the first would wait at the gate for the others and this
    // would run out of time.
    ASSERT_TRUE(m_queue.pumpUntil(allDone, 30s));
    m_queue.drain();
    for (const Delivery& delivery : deliveries) {
        EXPECT_EQ(delivery.calls, 1);
        EXPECT_TRUE(delivery.onPumpThread);
        EXPECT_EQ(delivery.response.status, 200);
    }
}

struct RedirectCase {
    int hops;
    // An HTTP status, or a failure code cast to long, since the response reports both through its
    // status.
    long status;
};

class HttpRedirectTest : public HttpClientTest, public ::testing::WithParamInterface<RedirectCase> { };

TEST_P(HttpRedirectTest, FollowsAtMostThreeRedirects)
{
    const RedirectCase& redirect = GetParam();
    const HttpResponse response = fetch(get(m_server.url("/redirect/" + std::to_string(redirect.hops))));
    EXPECT_EQ(response.status, redirect.status);
    // Three hops still land on the final page; the fourth fails, and then there is no body or
    // header block to check.
    if (response.succeeded()) {
        EXPECT_EQ(response.body, "landed");
        // Only the final answer's headers, not the hops'.
        EXPECT_EQ(response.headerBlock.find("302"), std::string::npos);
        EXPECT_NE(response.headerBlock.find("X-Final: yes"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Hops, HttpRedirectTest,
    ::testing::Values(RedirectCase { 0, 200 }, RedirectCase { 3, 200 },
        RedirectCase { 4, static_cast<long>(HttpFailure::TooManyRedirects) }));

enum class Target { SameOrigin, OtherPort, OtherHost };

struct OriginCase {
    const char* name;
    Target target;
    int status;
    HttpRedirects redirects;
    bool followed;
};

class HttpRedirectOriginTest : public HttpClientTest, public ::testing::WithParamInterface<OriginCase> {
protected:
    // The client's open connections would keep the other server waiting as it stops.
    void TearDown() override { m_client.reset(); }

    /// The /ok of the server (or of the other one) that `target` names.
    [[nodiscard]] std::string okAt(Target target) const
    {
        switch (target) {
        case Target::SameOrigin:
            return m_server.url("/ok");
        case Target::OtherPort:
            return m_other.url("/ok");
        case Target::OtherHost: {
            std::string url = m_server.url("/ok");
            return url.replace(url.find("127.0.0.1"), 9, "localhost");
        }
        }
        return {};
    }

    LoopbackServer m_other;
};

TEST_P(HttpRedirectOriginTest, LeavesTheRequestsOriginOnlyWhenAllowed)
{
    const OriginCase& redirect = GetParam();
    HttpRequest request
        = get(m_server.url("/redirect-to?status=" + std::to_string(redirect.status) + "&url=" + okAt(redirect.target)));
    request.redirects = redirect.redirects;
    const HttpResponse response = fetch(request);
    if (redirect.followed) {
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "hello");
    } else {
        EXPECT_EQ(response.failure(), HttpFailure::RedirectRefused);
        EXPECT_TRUE(response.body.empty());
        EXPECT_TRUE(response.headerBlock.empty());
        EXPECT_EQ(m_server.requestCount(), 1) << "went on to the other host name";
    }
    EXPECT_EQ(m_other.requestCount(), redirect.followed && redirect.target == Target::OtherPort ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, HttpRedirectOriginTest,
    ::testing::Values(OriginCase { "SameOrigin307", Target::SameOrigin, 307, HttpRedirects::SameOrigin, true },
        OriginCase { "SameOrigin303", Target::SameOrigin, 303, HttpRedirects::SameOrigin, true },
        OriginCase { "OtherPort302", Target::OtherPort, 302, HttpRedirects::SameOrigin, false },
        OriginCase { "OtherPort308", Target::OtherPort, 308, HttpRedirects::SameOrigin, false },
        OriginCase { "OtherHost301", Target::OtherHost, 301, HttpRedirects::SameOrigin, false },
        OriginCase { "OtherPortAllowed307", Target::OtherPort, 307, HttpRedirects::AnyOrigin, true }),
    [](const ::testing::TestParamInfo<OriginCase>& param) { return param.param.name; });

TEST_F(HttpClientTest, PostIsNeverRedirectedSoItsBodyGoesNowhereElse)
{
    for (const HttpRedirects redirects : { HttpRedirects::SameOrigin, HttpRedirects::AnyOrigin }) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = m_server.url("/post-redirect");
        request.body = "token=secret";
        request.redirects = redirects;
        const HttpResponse response = fetch(request);
        EXPECT_EQ(response.failure(), HttpFailure::RedirectRefused);
        EXPECT_TRUE(m_server.lastPost().body.empty()) << "the body was sent on";
    }
}

TEST_F(HttpClientTest, PendingCountFollowsTheAnswers)
{
    EXPECT_EQ(m_client->pendingCount(), 0u);
    Delivery delivery;
    m_client->send(get(m_server.url("/ok")), recordInto(delivery));
    EXPECT_EQ(m_client->pendingCount(), 1u);
    ASSERT_TRUE(m_queue.pumpUntil([&] { return delivery.calls > 0; }));
    EXPECT_EQ(m_client->pendingCount(), 0u);
}

struct RefusedCase {
    const char* name;
    const char* url; // "LOOPBACK" stands for the test server's /ok
    std::vector<std::string> headers;
};

class HttpRefusalTest : public HttpClientTest, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(HttpRefusalTest, RefusedWithoutReachingAnyServer)
{
    const RefusedCase& refused = GetParam();
    // The server's URL is known only once the fixture is running, while the parameters are built
    // before that, hence the placeholder.
    HttpRequest request = get(std::string(refused.url) == "LOOPBACK" ? m_server.url("/ok") : refused.url);
    request.headers = refused.headers;
    const HttpResponse response = fetch(request);
    EXPECT_EQ(response.failure(), HttpFailure::InvalidRequest);
    EXPECT_TRUE(response.body.empty());
    // The cases with a bad header point at the running server, so a count of zero shows that they
    // were refused before being sent.
    EXPECT_EQ(m_server.requestCount(), 0);
}

// The first three cases are refused for their URL, the last three for a header. Sent as it stands,
// the one with a line break would reach the server as two headers, "X-Note: a" and "X-Injected:
// b".
INSTANTIATE_TEST_SUITE_P(Requests, HttpRefusalTest,
    ::testing::Values(RefusedCase { "EmptyUrl", "", {} }, RefusedCase { "File", "file:///etc/hostname", {} },
        RefusedCase { "Ftp", "ftp://127.0.0.1/", {} },
        RefusedCase { "HeaderWithLineBreak", "LOOPBACK", { "X-Note: a\r\nX-Injected: b" } },
        RefusedCase { "HeaderWithoutName", "LOOPBACK", { ": value" } },
        RefusedCase { "HeaderWithoutColon", "LOOPBACK", { "X-Note value" } }),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsNotFollowed)
{
    const HttpResponse response = fetch(get(m_server.url("/to-file")));
    // The loopback server did reply with a redirect, but the request as a whole counts as
    // unanswered because its target was never fetched.
    EXPECT_FALSE(response.answered());
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpTlsTest, UntrustedCertificateIsRefused)
{
    // Declared before the client, so it is destroyed after it, as in the fixture.
    MainQueue queue;
    const LoopbackServer server(LoopbackServer::SelfSignedTls {});
    HttpClient client(queue.poster());
    Delivery delivery;
    client.send(get(server.url("/ok")), recordInto(delivery));
    ASSERT_TRUE(queue.pumpUntil([&] { return delivery.calls > 0; }));
    EXPECT_EQ(delivery.response.failure(), HttpFailure::Tls);
    EXPECT_TRUE(delivery.response.body.empty());
    // The handshake fails first, so the request itself is never sent.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(HttpClientTest, NoCallbackAfterTheClientIsDestroyedInFlight)
{
    Delivery delivery;
    m_client->send(get(m_server.url("/slow")), recordInto(delivery));
    m_client.reset();
    // Would run a callback that had been posted in spite of the reset, so the zero below is not
    // just a matter of nobody pumping.
    m_queue.drain();
    EXPECT_EQ(delivery.calls, 0);
}

TEST_F(HttpClientTest, NoCallbackForAnAnswerQueuedBeforeTheClientWasDestroyed)
{
    Delivery delivery;
    m_client->send(get(m_server.url("/ok")), recordInto(delivery));
    // Returns once the answer is in the queue, still undelivered. The client is thus destroyed
    // between posting and delivery, and the task left behind must not call back.
    ASSERT_TRUE(m_queue.waitForTask());
    m_client.reset();
    m_queue.drain();
    EXPECT_EQ(delivery.calls, 0);
}

TEST_F(HttpClientTest, CallbackMayDestroyItsClient)
{
    int calls = 0;
    const auto destroyClient = [&](const HttpResponse&) {
        ++calls;
        // Destroys the client while it is delivering this very answer, so delivery must not touch
        // the client after the callback returns.
        m_client.reset();
    };
    m_client->send(get(m_server.url("/ok")), destroyClient);
    // Whichever answer comes first destroys the client, and the other must then be dropped, which
    // is why one call is expected out of two requests.
    m_client->send(get(m_server.url("/ok")), destroyClient);
    EXPECT_TRUE(m_queue.pumpUntil([&] { return calls > 0; }));
    m_queue.drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest)
{
    Delivery second;
    bool firstDone = false;
    m_client->send(get(m_server.url("/ok")), [&](const HttpResponse&) {
        firstDone = true;
        // Sends from inside a delivery, so the client must accept new requests while it is running
        // a callback.
        m_client->send(get(m_server.url("/missing")), recordInto(second));
    });
    EXPECT_TRUE(m_queue.pumpUntil([&] { return second.calls > 0; }));
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(second.response.status, 404);
}

TEST(HttpInstanceTest, TheRunningEnginesClientIsReachableUntilReplaced)
{
    EXPECT_EQ(HttpClient::instance(), nullptr) << "outside an engine";
    {
        EngineConfig config;
        config.http = HttpClientSettings {};
        Engine engine(std::move(config));
        ASSERT_NE(HttpClient::instance(), nullptr);
        EXPECT_EQ(HttpClient::instance(), engine.http());
        MainQueue queue;
        auto client = std::make_unique<HttpClient>(queue.poster());
        HttpClient* const replacement = client.get();
        engine.replaceHttp(std::move(client));
        EXPECT_EQ(HttpClient::instance(), replacement);
        engine.replaceHttp(nullptr);
        EXPECT_EQ(HttpClient::instance(), nullptr);
    }
    EXPECT_EQ(HttpClient::instance(), nullptr) << "the engine's client goes with it";
}

} // namespace
} // namespace yb

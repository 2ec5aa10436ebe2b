/*
 * Maps five fixed paths onto RankService calls and writes each Reply back as uncached JSON. The
 * constructor sets limits and routes before any socket exists; after it come bind(), then serve(),
 * which blocks until stop() is called from another thread. Handlers pass on just the query values,
 * the body and the joined cookies, so sessions and scores are judged in the service. serve() and
 * stop() meet through two atomics, m_serving and m_stopRequested, whose order of writes and reads
 * matters.
 */
#include "RankHttpServer.h"

#include "BoundedTaskQueue.h"
#include "FormDecoder.h"
#include "ServerLog.h"

#include <httplib.h>

#include <thread>

namespace rankd {
namespace {

constexpr const char* loginPath = "/vantu/Zephrix";
constexpr const char* globalRankPath = "/globalrank/vantu/Zephrix/facebook";
constexpr const char* friendRankPath = "/friendrank/vantu/Zephrix/facebook";
constexpr const char* reportScorePath = "/gamescore/vantu/Zephrix/facebook";
constexpr const char* bestScorePath = "/bestscore/vantu/Zephrix/facebook";

/// Connections accepted and waiting for a worker, per worker.
constexpr std::size_t queuedPerThread = 64;

// With just one of the two paths set this is still plain HTTP. Files that fail to load do not
// throw here: the SSLServer reports itself invalid, which bind() checks.
std::unique_ptr<httplib::Server> makeServer(const HttpSettings& settings)
{
    if (settings.certificate.empty() || settings.privateKey.empty()) {
        return std::make_unique<httplib::Server>();
    }
    return std::make_unique<httplib::SSLServer>(settings.certificate.c_str(), settings.privateKey.c_str());
}

/// The query of the request line, read strictly and from the address alone
/// (never from a form body of the same names); nothing when it is broken.
std::optional<FormDecoder::Fields> queryOf(const httplib::Request& request)
{
    const std::size_t question = request.target.find('?');
    return FormDecoder::decode(
        question == std::string::npos ? std::string_view() : std::string_view(request.target).substr(question + 1));
}

// A key present without a value gives an empty text, a missing key gives nothing.
std::optional<std::string> valueOf(const FormDecoder::Fields& fields, std::string_view key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? std::nullopt : std::optional(found->second);
}

// Joins repeated Cookie headers into one list, so "a=1" and "b=2" become "a=1; b=2", which
// RankService::sessionToken splits at the semicolons. Without a Cookie header the text is empty,
// which the service answers as no session.
std::string cookiesOf(const httplib::Request& request)
{
    std::string cookies;
    const auto [first, last] = request.headers.equal_range("Cookie");
    for (auto header = first; header != last; ++header) {
        if (!cookies.empty()) {
            cookies += "; ";
        }
        cookies += header->second;
    }
    return cookies;
}

} // namespace

// makeServer must read m_settings, as the parameter has been moved from by then. This relies on
// m_settings being declared before m_server in the class.
RankHttpServer::RankHttpServer(RankService& service, HttpSettings settings)
    : m_service(service)
    , m_settings(std::move(settings))
    , m_server(makeServer(m_settings))
{
    // Raised to 1 before the cast, since a negative count would turn into a huge unsigned one. The
    // default 8 threads allow 8 * 64 = 512 waiting connections.
    const auto threads = static_cast<std::size_t>(std::max(m_settings.threads, 1));
    // httplib takes ownership of the queue it is handed.
    m_server->new_task_queue = [threads] { return new BoundedTaskQueue(threads, threads * queuedPerThread); };
    m_server->set_payload_max_length(m_settings.maxBodyBytes);
    // Headers and body go out in two writes; without this the body waits for
    // the client's delayed acknowledgement of the headers.
    m_server->set_tcp_nodelay(true);
    m_server->set_read_timeout(5, 0);
    m_server->set_write_timeout(5, 0);
    // httplib keeps a worker on a connection while it stays open, so an idle client holds one of
    // the few threads for this long.
    m_server->set_keep_alive_timeout(2);
    m_server->set_keep_alive_max_count(1000);
    route();
}

// Defaulted here because the header just forward-declares httplib::Server, and unique_ptr needs
// the complete type to delete it.
RankHttpServer::~RankHttpServer() = default;

bool RankHttpServer::isValid() const
{
    return m_server->is_valid();
}

void RankHttpServer::answer(httplib::Response& response, const Reply& reply) const
{
    response.status = reply.status;
    // Score reports are GETs that change the store; a reply served from a cache would leave a game
    // uncounted.
    response.set_header("Cache-Control", "no-store");
    if (!reply.setCookie.empty()) {
        response.set_header("Set-Cookie", reply.setCookie);
    }
    response.set_content(reply.body, "application/json");
}

void RankHttpServer::route()
{
    m_server->Post(loginPath, [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<FormDecoder::Fields> query = queryOf(request);
        const std::optional<std::string> channel = query ? valueOf(*query, "ch") : std::nullopt;
        answer(response,
            channel ? m_service.login(*channel, request.body) : Answers::failure(Answers::Failure::Malformed));
    });
    m_server->Get(reportScorePath, [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<FormDecoder::Fields> query = queryOf(request);
        // A broken query is refused here, but a missing "score" goes on as nothing, so the service
        // checks the session first and then answers BadScore.
        answer(response,
            query ? m_service.reportScore(cookiesOf(request), valueOf(*query, "score"))
                  : Answers::failure(Answers::Failure::Malformed));
    });
    m_server->Get(bestScorePath, [this](const httplib::Request& request, httplib::Response& response) {
        answer(response, m_service.bestScore(cookiesOf(request)));
    });
    m_server->Get(friendRankPath, [this](const httplib::Request& request, httplib::Response& response) {
        answer(response, m_service.friendRank(cookiesOf(request)));
    });
    m_server->Get(globalRankPath, [this](const httplib::Request& request, httplib::Response& response) {
        answer(response, m_service.globalRank(cookiesOf(request)));
    });
    // Called for every status from 400 on, also ours: fill only what httplib
    // refused by itself (a body too large, an unknown path, a broken request).
    m_server->set_error_handler([this](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            // answer() overwrites the status with the reply's own, so httplib's is kept aside and
            // put back.
            const int status = response.status;
            answer(response, Answers::failure(Answers::failureOfStatus(status)));
            response.status = status;
        }
    });
}

std::optional<int> RankHttpServer::bind()
{
    if (!isValid()) {
        logLine("http: cannot load the certificate or the key");
        return std::nullopt;
    }
    // Port 0 returns the port the system chose; a fixed port returns itself. Either way a failure
    // becomes -1, caught below.
    const int port = m_settings.port == 0 ? m_server->bind_to_any_port(m_settings.listenAddress)
        : m_server->bind_to_port(m_settings.listenAddress, m_settings.port) ? m_settings.port
                                                                            : -1;
    if (port <= 0) {
        logLine("http: cannot listen on %s port %d", m_settings.listenAddress.c_str(), m_settings.port);
        return std::nullopt;
    }
    return port;
}

bool RankHttpServer::serve()
{
    // Set before m_stopRequested is read, while stop() writes and reads in the opposite order. So
    // at least one side sees the other: either serve() skips listening or stop() waits for the
    // accept loop. Swapping either pair could lose a stop.
    m_serving = true;
    // A stop that came first counts as served, not as a failure. The request is not cleared, so a
    // stopped server does not serve again.
    const bool served = m_stopRequested || m_server->listen_after_bind();
    m_serving = false;
    return served;
}

void RankHttpServer::stop()
{
    m_stopRequested = true;
    // The accept loop ignores a stop that comes before it runs.
    while (m_serving && !m_server->is_running()) {
        std::this_thread::yield();
    }
    m_server->stop();
}

} // namespace rankd

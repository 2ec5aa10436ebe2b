#include "support/LoopbackServer.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>

namespace yb::test {
namespace {

using namespace std::chrono_literals;

// Long enough for any client time-out in the tests; the destructor cuts it short.
constexpr auto slowAnswerHold = 10s;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

std::unique_ptr<httplib::Server> makeSelfSignedServer()
{
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    // The server context takes its own references.
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

} // namespace

LoopbackServer::LoopbackServer()
    : m_server(std::make_unique<httplib::Server>())
{
    start();
}

LoopbackServer::LoopbackServer(SelfSignedTls)
    : m_server(makeSelfSignedServer())
{
    start();
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_releasing = true;
    }
    m_changed.notify_all();
    m_server->stop();
    m_thread.join();
}

void LoopbackServer::start()
{
    addRoutes();
    m_server->set_keep_alive_timeout(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so wait for it.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http" + std::string(dynamic_cast<httplib::SSLServer*>(m_server.get()) ? "s" : "")
        + "://127.0.0.1:" + std::to_string(m_port) + path;
}

LoopbackServer::Seen LoopbackServer::lastPost() const
{
    std::lock_guard lock(m_mutex);
    return m_lastPost;
}

int LoopbackServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LoopbackServer::addRoutes()
{
    m_server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        std::lock_guard lock(m_mutex);
        ++m_requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server->Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Yarrow", "bit");
        response.set_content("hello", "text/plain");
    });
    m_server->Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("nope", "text/plain");
    });
    m_server->Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, slowAnswerHold, [this] { return m_releasing; });
        response.set_content("late", "text/plain");
    });
    m_server->Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        const auto size = static_cast<std::size_t>(std::stoul(request.matches[1]));
        if (!request.has_param("chunked")) {
            response.set_content(std::string(size, 'x'), "application/octet-stream");
            return;
        }
        response.set_chunked_content_provider("application/octet-stream", [size](std::size_t, httplib::DataSink& sink) {
            const std::string body(size, 'x');
            sink.write(body.data(), body.size());
            sink.done();
            return true;
        });
    });
    m_server->Get(R"(/redirect/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        const int left = std::stoi(request.matches[1]);
        if (left == 0) {
            response.set_header("X-Final", "yes");
            response.set_content("landed", "text/plain");
        } else {
            response.set_redirect("/redirect/" + std::to_string(left - 1));
        }
    });
    // Points at any address: /redirect-to?status=307&url=ADDRESS.
    m_server->Get("/redirect-to", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.get_param_value("url"), std::stoi(request.get_param_value("status")));
    });
    m_server->Post("/post-redirect",
        [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/echo", 307); });
    m_server->Get("/to-file",
        [](const httplib::Request&, httplib::Response& response) { response.set_redirect("file:///etc/hostname"); });
    m_server->Get("/gate", [this](const httplib::Request&, httplib::Response& response) { waitAtGate(response); });
    m_server->Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(m_mutex);
            m_lastPost
                = { request.body, request.get_header_value("X-Token"), request.get_header_value("Content-Type") };
        }
        response.set_content(std::to_string(request.body.size()), "text/plain");
    });
}

void LoopbackServer::waitAtGate(httplib::Response& response)
{
    std::unique_lock lock(m_mutex);
    ++m_gateArrivals;
    m_changed.notify_all();
    // Requests sent one after another would never all be here at once.
    const bool full
        = m_changed.wait_for(lock, slowAnswerHold, [this] { return m_releasing || m_gateArrivals >= gateWidth; });
    response.status = full && !m_releasing ? 200 : 503;
}

} // namespace yb::test

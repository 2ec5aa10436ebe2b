#include "HttpServer.h"

#include "HttpConnection.h"
#include "ServerLog.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <openssl/ssl.h>

#include <thread>
#include <vector>

namespace rankd {
namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

/// After a failed accept (out of descriptors, say) the next try waits this long.
constexpr auto acceptRetry = std::chrono::milliseconds(50);

std::optional<net::ssl::context> makeTls(const HttpSettings& settings, bool& valid)
{
    if (settings.certificate.empty() || settings.privateKey.empty()) {
        return std::nullopt;
    }
    net::ssl::context tls(net::ssl::context::tls_server);
    boost::system::error_code error;
    tls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 | net::ssl::context::no_sslv3
            | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use,
        error);
    if (!error) {
        tls.use_certificate_chain_file(settings.certificate.string(), error);
    }
    if (!error) {
        tls.use_private_key_file(settings.privateKey.string(), net::ssl::context::pem, error);
    }
    valid = !error;
    // An idle TLS connection gives its record buffers back.
    SSL_CTX_set_mode(tls.native_handle(), SSL_MODE_RELEASE_BUFFERS);
    return tls;
}

} // namespace

HttpServer::HttpServer(HttpSettings settings)
    : m_settings(std::move(settings))
    , m_io(std::max(m_settings.ioThreads, 1))
    , m_workers(static_cast<std::size_t>(std::max(m_settings.threads, 1)))
    , m_acceptor(net::make_strand(m_io))
    , m_retry(m_acceptor.get_executor())
    , m_tls(makeTls(m_settings, m_tlsValid))
{
}

HttpServer::~HttpServer() = default;

bool HttpServer::isValid() const
{
    return m_tlsValid;
}

net::io_context::executor_type HttpServer::ioExecutor()
{
    return m_io.get_executor();
}

net::thread_pool::executor_type HttpServer::workerExecutor()
{
    return m_workers.get_executor();
}

std::optional<int> HttpServer::bind()
{
    if (!isValid()) {
        logLine("http: cannot load the certificate or the key");
        return std::nullopt;
    }
    boost::system::error_code error;
    const net::ip::address address = net::ip::make_address(m_settings.listenAddress, error);
    if (error) {
        logLine("http: %s is no IP address", m_settings.listenAddress.c_str());
        return std::nullopt;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(m_settings.port));
    if (m_acceptor.open(endpoint.protocol(), error) || m_acceptor.set_option(tcp::acceptor::reuse_address(true), error)
        || m_acceptor.bind(endpoint, error) || m_acceptor.listen(net::socket_base::max_listen_connections, error)) {
        logLine("http: cannot listen on %s port %d: %s", m_settings.listenAddress.c_str(), m_settings.port,
            error.message().c_str());
        return std::nullopt;
    }
    return m_acceptor.local_endpoint().port();
}

bool HttpServer::serve(RequestHandler& handler)
{
    if (!m_acceptor.is_open()) {
        return false;
    }
    m_handler = &handler;
    net::post(m_acceptor.get_executor(), [this] { accept(); });
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(m_settings.ioThreads, 1); ++i) {
        threads.emplace_back([this] { m_io.run(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The I/O threads end once every connection has closed, so no answer is
    // still owed; what the workers have in hand finishes here.
    m_workers.join();
    return true;
}

void HttpServer::stop()
{
    m_stopping = true;
    net::post(m_acceptor.get_executor(), [this] { closeEverything(); });
}

void HttpServer::closeEverything()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_retry.cancel();
    std::vector<std::shared_ptr<HttpSession>> sessions;
    {
        const std::lock_guard lock(m_mutex);
        for (const std::weak_ptr<HttpSession>& weak : m_sessions) {
            if (std::shared_ptr<HttpSession> session = weak.lock()) {
                sessions.push_back(std::move(session));
            }
        }
    }
    for (const std::shared_ptr<HttpSession>& session : sessions) {
        session->closeIfIdle();
    }
}

void HttpServer::accept()
{
    if (m_stopping) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        if (m_open >= m_settings.maxConnections) {
            m_acceptPaused = true;
            return;
        }
    }
    // Each connection gets a strand of its own on the shared I/O threads.
    m_acceptor.async_accept(net::make_strand(m_io),
        [this](boost::system::error_code error, tcp::socket socket) { onAccept(error, std::move(socket)); });
}

void HttpServer::onAccept(boost::system::error_code error, tcp::socket socket)
{
    if (error == net::error::operation_aborted || !m_acceptor.is_open()) {
        return;
    }
    if (error) {
        logLine("http: accept failed: %s", error.message().c_str());
        m_retry.expires_after(acceptRetry);
        m_retry.async_wait([this](boost::system::error_code waited) {
            if (!waited) {
                accept();
            }
        });
        return;
    }
    admit(std::move(socket));
    accept();
}

void HttpServer::admit(tcp::socket socket)
{
    boost::system::error_code error;
    socket.set_option(tcp::no_delay(true), error);
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) {
        return;
    }
    ConnectionHost& host = *this;
    std::shared_ptr<HttpSession> session;
    if (m_tls) {
        session = std::make_shared<HttpConnection<TlsStream>>(
            TlsStream(beast::tcp_stream(std::move(socket)), *m_tls), host, peer.address().to_string());
    } else {
        session = std::make_shared<HttpConnection<beast::tcp_stream>>(
            beast::tcp_stream(std::move(socket)), host, peer.address().to_string());
    }
    Entry entry;
    {
        const std::lock_guard lock(m_mutex);
        ++m_open;
        entry = m_sessions.insert(m_sessions.end(), session);
    }
    session->start(entry);
}

void HttpServer::release(Entry entry)
{
    bool resume = false;
    {
        const std::lock_guard lock(m_mutex);
        m_sessions.erase(entry);
        --m_open;
        resume = m_acceptPaused && m_open < m_settings.maxConnections;
        if (resume) {
            m_acceptPaused = false;
        }
    }
    if (resume) {
        net::post(m_acceptor.get_executor(), [this] { accept(); });
    }
}

void HttpServer::dispatch(HttpExchange exchange, Responder respond)
{
    net::post(m_workers, [this, exchange = std::move(exchange), respond = std::move(respond)]() mutable {
        m_handler->handle(std::move(exchange), std::move(respond));
    });
}

} // namespace rankd

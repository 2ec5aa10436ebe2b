#pragma once

#include "HttpSession.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <mutex>
#include <optional>

namespace rankd {

/// The HTTP(S) front: a few I/O threads hold every open connection, and a
/// fixed pool of workers runs the handler for each whole request. An idle
/// keep-alive connection costs a socket and a little memory, never a
/// worker. Beyond the connection limit the server stops accepting until one
/// closes, so a flood waits in the kernel's backlog.
class HttpServer final : private ConnectionHost {
public:
    explicit HttpServer(HttpSettings settings);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The certificate and key loaded (always true for plain HTTP).
    [[nodiscard]] bool isValid() const;
    /// Binds the listening socket; the port it got, or nothing (logged).
    [[nodiscard]] std::optional<int> bind();
    /// Serves until stop(), then answers the requests in hand and lets the
    /// workers finish. False when serving could not begin. `handler` must
    /// outlive the call.
    [[nodiscard]] bool serve(RequestHandler& handler);
    /// Ends serve(); from any thread, also before serve() has begun.
    void stop();

    /// Where asynchronous work of the handler runs (the I/O threads).
    [[nodiscard]] boost::asio::io_context::executor_type ioExecutor();
    /// Where the handler runs (the workers).
    [[nodiscard]] boost::asio::thread_pool::executor_type workerExecutor();

private:
    [[nodiscard]] const HttpSettings& settings() const override { return m_settings; }
    [[nodiscard]] bool stopping() const override { return m_stopping; }
    void dispatch(HttpExchange exchange, Responder respond) override;
    void release(Entry entry) override;

    void accept();
    void onAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    void admit(boost::asio::ip::tcp::socket socket);
    void closeEverything();

    const HttpSettings m_settings;
    boost::asio::io_context m_io;
    boost::asio::thread_pool m_workers;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_retry;
    std::optional<boost::asio::ssl::context> m_tls;
    bool m_tlsValid = true;
    RequestHandler* m_handler = nullptr;
    std::atomic<bool> m_stopping { false };

    std::mutex m_mutex;
    std::list<std::weak_ptr<HttpSession>> m_sessions;
    int m_open = 0;
    /// No accept is pending because the connection limit was reached.
    bool m_acceptPaused = false;
};

} // namespace rankd
